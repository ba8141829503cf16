/*
 * Runs the address search and the single-unit detection through callbacks from Presence and
 * WholeUnit. startSearch asks the first address, and each answer or silence leads to the next
 * address through nextOrEnd. An answering unit may be read in full, and the finished read
 * continues the search. running_ is cleared by "Отмена" and checked at each step, while searching_
 * makes callbacks arriving outside a search do nothing. Every ending clears both flags and closes
 * the progress window.
 */
#include "discovery.h"

#include "dispatcher.h"
#include "presence.h"
#include "searchtvrprogress.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/image/whole_unit.h"

#include "platform/ui/dialogs.h"

namespace veldar {
namespace {

const QString kCaption = QStringLiteral("VELDAR");
const QString kFinished = QStringLiteral("Поиск завершен.");
constexpr int kDetectAll = 0;

}  // namespace

Discovery::Discovery(Presence& presence, WholeUnit& wholeUnit, WindowHold window, UnitNodes nodes,
                     TfrmSearchTVRProgress& progress,
                     EventLog& log, platform::Dialogs& dialogs, QWidget* dialogParent)
    : presence_(presence),
      wholeUnit_(wholeUnit),
      window_(std::move(window)),
      nodes_(std::move(nodes)),
      progress_(progress),
      log_(log),
      dialogs_(dialogs),
      dialogParent_(dialogParent) {
    presence.setSearch([this](const Answer& a) { answered(a); }, [this] { unanswered(); });
    // Detection reacts to one answer while detecting_ is set, shows its address and ends.
    presence.setDetection({[this] { return detecting_; },
                           [this](const Answer& a) {
                               detecting_ = false;
                               inform(QStringLiteral("Обнаружен TVR с адресом ") + QString::number(a.address));
                           }});
    // The whole-unit read reports back here only while searching_ is set; a finished read
    // continues in readDone.
    wholeUnit.setSearch({[this] { return searching_; }, [this](int) { readDone(); },
                         [this] {
                             // The read has told why it gave up; the search stops with it.
                             running_ = false;
                             searching_ = false;
                             progress_.close();
                         }});
    // Using the progress window as the connection's context ends the connection when that window
    // is destroyed.
    QObject::connect(&progress, &TfrmSearchTVRProgress::cancelRequested, &progress, [this] { cancelSearch(); });
}

bool Discovery::ask(const QString& question, platform::Icon icon) {
    return dialogs_.message(dialogParent_, kCaption, question, icon,
                            platform::Buttons::YesNo) == platform::Answer::Yes;
}

void Discovery::inform(const QString& text) {
    dialogs_.message(dialogParent_, kCaption, text, platform::Icon::Information);
}

void Discovery::startSearch(int first, int last, bool notify) {
    notify_ = notify;
    address_ = first;
    last_ = last;
    running_ = true;
    searching_ = true;
    // The progress counts last − first + 1 addresses, for example 10 for addresses 1 to 10, and
    // advances once for each later address asked.
    presence_.ask(address_);
    progress_.start(last - first + 1);
    window_.hold();
}

void Discovery::nextOrEnd() {
    if (address_ < last_) {
        ++address_;
        presence_.ask(address_);
        progress_.advance();
        return;
    }
    end();
}

void Discovery::unanswered() {
    if (!searching_) return;
    // Silence while addresses remain and the search runs simply moves on to the next address.
    if (address_ < last_ && running_) {
        nextOrEnd();
        return;
    }
    // The search counts as finished when the range is used up or still running, so silence at
    // address 5 of 1–10 after "Отмена" reports an interruption.
    const bool finished = address_ >= last_ || running_;
    progress_.close();
    window_.release();
    running_ = false;
    searching_ = false;
    inform(finished ? kFinished : QStringLiteral("Поиск прерван пользователем."));
}

void Discovery::answered(const Answer& a) {
    if (!searching_) return;
    // A cancel pressed before this answer ends the search here, without asking the operator about
    // the unit.
    if (!running_) {
        endCancelled();
        return;
    }
    // An unknown unit is added to the list before the question; a known unit is always asked
    // about, and an unknown one is read without asking when notify_ is off.
    const bool known = nodes_.has(a.address);
    if (!known) nodes_.add(a.address);
    const QString address = QString::number(a.address);
    const QString knownQuestion =
        QStringLiteral("TVR с адресом ") + address + QStringLiteral(" уже присутствует в списке. Прочитать его настройки?");
    bool read = false;
    if (known)
        read = ask(knownQuestion, platform::Icon::Information);
    else
        read = !notify_ || ask(QStringLiteral("Найден TVR с адресом") + address + QStringLiteral(". Прочитать его настройки?"),
                               platform::Icon::Information);
    if (read) {
        // The search waits for the read; it goes on in readDone, or stops in the read's failure
        // callback.
        wholeUnit_.startRead(a.address, WholeUnit::kSearchReadRange);
        return;
    }
    // Declining at the last address ends the search here with the finished message.
    if (address_ < last_) {
        nextOrEnd();
        return;
    }
    running_ = false;
    searching_ = false;
    window_.release();
    log_.log(kLogMessage, QStringLiteral("Завершен поиск устройств TVR."));
    inform(kFinished);
    progress_.close();
}

void Discovery::readDone() {
    if (!running_) {
        endCancelled();
        return;
    }
    // With notify_ set the operator confirms each continuation; without it the next address is
    // asked at once.
    if (notify_) {
        inform(QStringLiteral("Настройки считаны и сохранены в файл."));
        if (!ask(QStringLiteral("Продолжить поиск устройств?"), platform::Icon::Question)) {
            running_ = false;
            searching_ = false;
            window_.release();
            progress_.close();
            return;
        }
    }
    nextOrEnd();
}

// The last address has been asked and its unit dealt with.
void Discovery::end() {
    running_ = false;
    searching_ = false;
    window_.release();
    log_.log(kLogMessage, QStringLiteral("Завершен поиск TVR"));
    inform(kFinished);
    progress_.close();
}

// "Отмена" was pressed while a unit answered or was read: nothing more is asked.
void Discovery::endCancelled() {
    running_ = false;
    searching_ = false;
    progress_.close();
    window_.release();
    inform(QStringLiteral("Поиск прерван пользователем."));
}

// Detection asks address 0 (kDetectAll), so the warning asks for only one unit on the line.
void Discovery::btnCheckTVRAddressClick() {
    if (!ask(QStringLiteral("На линии связи должен быть подключент только один блок TVR.\n\rПродолжить?"),
             platform::Icon::Question))
        return;
    detecting_ = true;
    presence_.askOnly(kDetectAll);
}

}  // namespace veldar
