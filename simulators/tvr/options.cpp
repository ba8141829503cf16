/*
 * Parses the tvr-sim command line into Options in a single pass. The range of each value is
 * checked as it is read, and after the loop every --image and --channel-status must name an
 * address in the final --units list. An option takes its value either after '=' in the same
 * argument or from the next argument. Options::firmware then turns the version and text options
 * into the Firmware every unit starts with, keeping Firmware's defaults for texts that were not
 * given.
 */
#include "options.h"

#include "firmware.h"

#include <set>

namespace tvrsim {
namespace {

// Accepts only decimal text after trimming spaces. Empty or non-numeric text fails, and so does a
// number outside the inclusive range low to high.
std::optional<int> parseInt(const QString& text, int low, int high) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

std::optional<double> parseProbability(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The negated range test also rejects NaN, because every comparison with NaN is false.
    if (!ok || !(v >= 0.0 && v <= 1.0)) return std::nullopt;
    return v;
}

}  // namespace

QString usageText() {
    return QStringLiteral(
        "Usage: tvr-sim [options]\n"
        "Puts virtual TVR units on a pseudo-terminal and prints its path.\n"
        "\n"
        "  --units A,B,...      unit addresses, 1 to 255 (default 101)\n"
        "  --link PATH          also make a symbolic link to the pty at PATH\n"
        "  --image A=FILE       load unit A's settings memory from a 29824-byte image file\n"
        "  --channel-status A:K=S  unit A's channel K reports status S with its data: 0 good,\n"
        "                       1 waiting for its sensor, 2 no signal, 3 good with a sensor error\n"
        "  --version N          firmware version byte of every unit (default 60)\n"
        "  --firmware-id TEXT   firmware identifier, at most 19 characters\n"
        "  --identification T   identification text\n"
        "  --save-firmware FILE write the firmware image these three options describe as\n"
        "                       Intel HEX to FILE (for programming a unit) and end\n"
        "  --loss P             probability that an answer is lost\n"
        "  --corrupt P          probability that an answer's check byte is wrong\n"
        "  --noise P            probability of random bytes before an answer\n"
        "  --zeros P            probability of a 0x00 byte inside an answer\n"
        "  --turnaround MS      delay before every answer (default 5)\n"
        "  --jitter MS          up to this much more, at random (default 0)\n"
        "  --seed N             seed of the fault injection (default 1)\n"
        "  --no-pacing          send at once instead of at the port's baud rate\n"
        "  --log FILE           write every request, answer and loader byte to FILE\n"
        "  --help               show this text\n");
}

Firmware Options::firmware() const {
    Firmware f;
    f.version = static_cast<std::uint8_t>(version);
    // The version is always taken, with 60 as its default. An empty firmwareId or identification
    // keeps Firmware's own text; --firmware-id refuses empty values, so an empty one here only
    // means the option was absent.
    if (!firmwareId.isEmpty()) f.identifier = firmwareId;
    if (!identification.isEmpty()) f.identification = identification;
    return f;
}

std::optional<Options> parseOptions(const QStringList& arguments, QString* error, QString* help) {
    Options o;
    // The 5 ms default turnaround is set here, matching the usage text; --turnaround may replace
    // it later.
    o.faults.turnaroundMs = 5;
    auto fail = [&](const QString& why) -> std::optional<Options> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        QString name = arg;
        std::optional<QString> inlineValue;
        // Only an argument that starts with -- and has '=' after its first character is split into
        // a name and an inline value: --units=1,2 gives the name --units and the value 1,2. Any
        // other argument with '=' stays whole and fails as unknown.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('='));
            arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
        }
        // value() takes the next argument by advancing i, so the loop skips it. At the end of the
        // list it returns nullopt. An inline value is used even when empty, and the next argument
        // is taken even if it starts with --.
        auto value = [&]() -> std::optional<QString> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        auto probability = [&](double& target) -> bool {
            const std::optional<QString> v = value();
            const std::optional<double> p = v ? parseProbability(*v) : std::nullopt;
            if (!p) return false;
            target = *p;
            return true;
        };

        // --help ends parsing at once and ignores any arguments after it.
        if (name == QLatin1String("--help")) {
            if (error) error->clear();
            if (help) *help = usageText();
            return std::nullopt;
        } else if (name == QLatin1String("--no-pacing")) {
            o.pacing = false;
        } else if (name == QLatin1String("--units")) {
            const std::optional<QString> v = value();
            if (!v) return fail(QStringLiteral("--units needs a list of addresses"));
            // A later --units replaces an earlier list rather than adding to it, and a duplicate
            // within one list fails.
            o.addresses.clear();
            std::set<int> seen;
            for (const QString& part : v->split(QLatin1Char(','))) {
                const std::optional<int> a = parseInt(part, 1, 255);
                if (!a)
                    return fail(QStringLiteral("--units: \"%1\" is not an address from 1 to 255")
                                    .arg(part));
                if (!seen.insert(*a).second)
                    return fail(QStringLiteral("--units: address %1 appears twice").arg(*a));
                o.addresses.push_back(*a);
            }
        } else if (name == QLatin1String("--image")) {
            const std::optional<QString> v = value();
            // The value is split at its first '=', so the file part may itself contain '='; 5=a=b
            // gives address 5 and file a=b. A valid address before the '=' and a non-empty file
            // after it are both required.
            const qsizetype eq = v ? v->indexOf(QLatin1Char('=')) : -1;
            const std::optional<int> a = eq > 0 ? parseInt(v->left(eq), 1, 255) : std::nullopt;
            if (!a || eq + 1 >= v->size())
                return fail(QStringLiteral("--image needs ADDRESS=FILE"));
            // A repeated --image for the same address keeps the last file.
            o.images[*a] = v->mid(eq + 1);
        } else if (name == QLatin1String("--channel-status")) {
            const std::optional<QString> v = value();
            // The value needs exactly one ':' and, after it, exactly one '='. 101:3=2 sets channel
            // 3 of unit 101 to status 2; the channel runs from 1 to 8 and the status from 0 to 15.
            const QStringList unitAndRest = v ? v->split(QLatin1Char(':')) : QStringList();
            const QStringList channelAndStatus =
                unitAndRest.size() == 2 ? unitAndRest[1].split(QLatin1Char('=')) : QStringList();
            const std::optional<int> a = unitAndRest.size() == 2 ? parseInt(unitAndRest[0], 1, 255) : std::nullopt;
            const std::optional<int> k =
                channelAndStatus.size() == 2 ? parseInt(channelAndStatus[0], 1, 8) : std::nullopt;
            const std::optional<int> status =
                channelAndStatus.size() == 2 ? parseInt(channelAndStatus[1], 0, 15) : std::nullopt;
            if (!a || !k || !status)
                return fail(QStringLiteral("--channel-status needs ADDRESS:CHANNEL=STATUS (channel 1 to 8, "
                                           "status 0 to 15)"));
            // A repeated unit and channel pair keeps the last status.
            o.channelStatuses[{*a, *k}] = *status;
        } else if (name == QLatin1String("--version")) {
            const std::optional<QString> v = value();
            const std::optional<int> n = v ? parseInt(*v, 0, 255) : std::nullopt;
            if (!n) return fail(QStringLiteral("--version needs a number from 0 to 255"));
            o.version = *n;
        } else if (name == QLatin1String("--firmware-id")) {
            const std::optional<QString> v = value();
            // The limit is checked on the Latin-1 form, one byte per character, so up to
            // kIdentifierBytes (19) characters pass; that same form is what is stored.
            if (!v || v->isEmpty() || v->toLatin1().size() > Firmware::kIdentifierBytes)
                return fail(QStringLiteral("--firmware-id needs 1 to %1 characters")
                                .arg(Firmware::kIdentifierBytes));
            o.firmwareId = v->toLatin1();
        } else if (name == QLatin1String("--identification")) {
            const std::optional<QString> v = value();
            if (!v) return fail(QStringLiteral("--identification needs a text"));
            o.identification = *v;
        } else if (name == QLatin1String("--loss")) {
            if (!probability(o.faults.loss))
                return fail(QStringLiteral("--loss needs a probability from 0 to 1"));
        } else if (name == QLatin1String("--corrupt")) {
            if (!probability(o.faults.corrupt))
                return fail(QStringLiteral("--corrupt needs a probability from 0 to 1"));
        } else if (name == QLatin1String("--noise")) {
            if (!probability(o.faults.noise))
                return fail(QStringLiteral("--noise needs a probability from 0 to 1"));
        } else if (name == QLatin1String("--zeros")) {
            if (!probability(o.faults.zeros))
                return fail(QStringLiteral("--zeros needs a probability from 0 to 1"));
        } else if (name == QLatin1String("--turnaround") || name == QLatin1String("--jitter")) {
            const std::optional<QString> v = value();
            // --turnaround and --jitter share one check, 0 to 60000 ms, and the name chooses
            // whether jitterMs or turnaroundMs receives the value.
            const std::optional<int> ms = v ? parseInt(*v, 0, 60000) : std::nullopt;
            if (!ms) return fail(QStringLiteral("%1 needs milliseconds from 0 to 60000").arg(name));
            (name == QLatin1String("--jitter") ? o.faults.jitterMs : o.faults.turnaroundMs) = *ms;
        } else if (name == QLatin1String("--seed")) {
            const std::optional<QString> v = value();
            bool ok = false;
            // Parsing into 64 bits lets a value above 32 bits be rejected rather than wrapped; a
            // missing value leaves ok false.
            const qulonglong seed = v ? v->trimmed().toULongLong(&ok) : 0;
            if (!ok || seed > 0xFFFFFFFFull)
                return fail(QStringLiteral("--seed needs a number from 0 to 4294967295"));
            o.seed = static_cast<std::uint32_t>(seed);
        } else if (name == QLatin1String("--link") || name == QLatin1String("--log") ||
                   name == QLatin1String("--save-firmware")) {
            const std::optional<QString> v = value();
            // The three path options share one check that refuses an empty path; a repeated option
            // overwrites the earlier path.
            if (!v || v->isEmpty()) return fail(QStringLiteral("%1 needs a path").arg(name));
            (name == QLatin1String("--link")  ? o.linkPath
             : name == QLatin1String("--log") ? o.logPath
                                              : o.saveFirmwarePath) = *v;
        } else {
            return fail(QStringLiteral("unknown argument \"%1\"").arg(arg));
        }
    }
    // The cross-checks run after the whole list, so --image and --channel-status may come before
    // --units; they are tested against its last list.
    const auto known = [&o](int address) {
        return std::find(o.addresses.begin(), o.addresses.end(), address) != o.addresses.end();
    };
    for (const auto& [address, file] : o.images) {
        if (!known(address)) return fail(QStringLiteral("--image: there is no unit %1 (see --units)").arg(address));
    }
    for (const auto& [channel, status] : o.channelStatuses) {
        if (!known(channel.first))
            return fail(QStringLiteral("--channel-status: there is no unit %1 (see --units)").arg(channel.first));
    }
    return o;
}

}  // namespace tvrsim
