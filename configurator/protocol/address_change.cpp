/*
 * Changes a unit's address through a chain of callbacks. btnWriteBOAdrClick checks the typed
 * address and asks the line at it. If nobody answers within kCheckMs, the check timer copies the
 * settings image into the shared buffer, backs up the old file and sends CMD82. The CMD82 answer
 * from the new address stores the image there and renames the node. The wait's time-out stores the
 * image back under the old address instead. checking_ and changing_ decide which stage an incoming
 * answer belongs to, and the window stays held from the start until each ending releases it.
 */
#include "address_change.h"

#include "answer_waits.h"
#include "dispatcher.h"
#include "presence.h"
#include "unit_roster.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/app/navigation.h"
#include "configurator/image/image_layout.h"
#include "configurator/image/readwritesettingsfile.h"
#include "configurator/link/sender.h"

#include "platform/ui/dialogs.h"


namespace veldar {
namespace {

constexpr std::uint8_t kCMD82 = 82;
const QString kCaption = QStringLiteral("VELDAR");

}  // namespace

AddressChange::AddressChange(const Parts& parts)
    : parts_(parts),
      TimerCheckTVRExistOnChange(parts.scheduler, kCheckMs, [this] { TimerCheckTVRExistOnChangeTimer(); }),
      TimerWaitAnsewerCMD82(waits::kCMD82, parts.scheduler, parts.surroundings, {{}, [this] { unanswered(); }, {}}) {
    // Presence passes an answer to newAddressAnswered only while checking_ is set, that is,
    // between the click and the check timer.
    parts.presence.setAddressCheck({[this] { return checking_; }, [this](const Answer& a) { newAddressAnswered(a); }});
    parts.dispatcher.route(kCMD82, [this](const Answer& a) { addressAnswer(a); });
}

void AddressChange::fail(const QString& logText, const QString& boxText) {
    parts_.log.log(kLogError, logText);
    parts_.dialogs.message(parts_.dialogParent, kCaption, boxText, platform::Icon::Error);
}

bool AddressChange::btnWriteBOAdrClick(const QString& typed) {
    // A non-empty refusal means the typed text is not a usable address; the dialog stays open.
    if (const QString refusal = addressRefusal(typed); !refusal.isEmpty()) {
        parts_.dialogs.message(parts_.dialogParent, kCaption, refusal, platform::Icon::Information);
        return false;
    }
    const int address = typedAddress(typed).address;
    // An address already in the list is refused before anything is sent on the line.
    if (parts_.nodes.has(address)) {
        fail(QStringLiteral("Не прошла смена адреса TVR. Выбранный адрес TVR совпал с уже имеющимся в списке!"),
             QStringLiteral("TVR с таким адресом уже существует!"));
        return false;
    }
    const auto current = parts_.nodes.currentUnit();
    if (!current) {
        parts_.dialogs.message(parts_.dialogParent, kCaption, QStringLiteral("Выберите TVR, адрес которого нужно сменить"),
                               platform::Icon::Information);
        return false;
    }
    // The window stays held from here to the end, so the title keeps naming this unit.
    oldAddress_ = *current;
    newAddress_ = address;
    checking_ = true;
    // An answer at the new address ends the change in newAddressAnswered; silence lets the timer
    // go on to the change after 1.5 s.
    parts_.presence.askOnly(newAddress_);
    TimerCheckTVRExistOnChange.start();
    parts_.window.hold();
    return true;
}

void AddressChange::newAddressAnswered(const Answer& a) {
    // Clearing checking_ and stopping the timer means the change never starts once someone has
    // answered.
    checking_ = false;
    TimerCheckTVRExistOnChange.stop();
    parts_.window.release();
    fail(QStringLiteral("Смена адреса не возможна!  TVR с адресом ") + QString::number(a.address) +
             QStringLiteral(" уже присутствует на линии связи!"),
         QStringLiteral("Смена адреса не возможна!  TVR с адресом ") + QString::number(a.address) +
             QStringLiteral(" уже присутствует на линии связи!"));
}

void AddressChange::TimerCheckTVRExistOnChangeTimer() {
    // The timer is stopped first so the change is started once per click.
    TimerCheckTVRExistOnChange.stop();
    checking_ = false;
    const QString old = QString::number(oldAddress_);
    QByteArray image;
    // A file that stays where it is would bring the old address back at the next start.
    if (!parts_.files.ReadSettingsBlock(oldAddress_, 0, image, image::kSize) ||
        (!parts_.files.BackupSettingsFile(oldAddress_) && parts_.files.exists(oldAddress_))) {
        parts_.window.release();
        fail(QStringLiteral("Смена адреса TVR (") + old + QStringLiteral(") не возможна. Не удается сделать копию файла настроек."),
             QStringLiteral("Смена адреса не возможна. Не удается сделать копию файла настроек."));
        return;
    }
    // The image is kept in the shared buffer because the old file may already be gone; both
    // endings write it from there.
    parts_.imageBuffer = image;
    changing_ = true;
    // CMD82 goes to the old address with the new address as its argument byte.
    parts_.sender.sendRequest(static_cast<std::uint8_t>(oldAddress_), kCMD82, static_cast<std::uint8_t>(newAddress_));
    TimerWaitAnsewerCMD82.start();
}

// The unit answers from its new address.
void AddressChange::addressAnswer(const Answer& a) {
    // Only an answer from the new address during a pending change counts, so a CMD82 reply from
    // elsewhere is ignored.
    if (!changing_ || a.address != newAddress_) return;
    changing_ = false;
    // Marking the wait as answered keeps unanswered from running later.
    TimerWaitAnsewerCMD82.answered();
    parts_.files.WriteSettingsBlock(newAddress_, 0, parts_.imageBuffer);
    // The node is renamed only if the old address is still in the list; it is chosen after the
    // release, because while the window is held the title keeps naming the old unit.
    const bool known = parts_.nodes.has(oldAddress_);
    if (known) parts_.nodes.rename(oldAddress_, newAddress_);
    parts_.log.log(kLogMessage, QStringLiteral("Адрес TVR изменен на с ") + QString::number(oldAddress_) +
                                    QStringLiteral(" на ") + QString::number(newAddress_));
    parts_.dialogs.message(parts_.dialogParent, kCaption, QStringLiteral("Адрес TVR изменен на ") + QString::number(newAddress_),
                           platform::Icon::Information);
    parts_.window.release();
    if (known) parts_.nodes.choose(newAddress_);
}

// The old file is in the backups and the image only in memory: it goes back under the old
// address, which the unit (as far as anyone knows) still has.
void AddressChange::unanswered() {
    // Clearing changing_ makes a late CMD82 answer from the new address be ignored.
    changing_ = false;
    const QString old = QString::number(oldAddress_);
    parts_.files.WriteSettingsBlock(oldAddress_, 0, parts_.imageBuffer);
    parts_.window.release();
    fail(QStringLiteral("Нет ответа от TVR (") + old + QStringLiteral(")на сообщение CMD82. Смена адреса отменена."),
         QStringLiteral("TVR не ответил на сообщение CMD82. Адрес TVR не изменен, настройки сохранены под прежним "
                        "адресом. Проверьте адрес блока (Определение адреса TVR)."));
}

}  // namespace veldar
