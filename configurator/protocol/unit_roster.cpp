/*
 * Adds and removes units by hand, keeping the tree nodes and the settings image files in step.
 * Adding checks the typed address and refuses an address that already has a node. It creates a
 * default settings file only when none exists, before the node appears. Every refusal is shown to
 * the operator; a duplicate or a failed file is also logged. Removing asks first, moves the chosen
 * unit's file to the backups and drops the node only when no file is left behind.
 */
#include "unit_roster.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/app/navigation.h"
#include "configurator/image/readwritesettingsfile.h"

#include "platform/ui/dialogs.h"


namespace veldar {
namespace {

const QString kCaption = QStringLiteral("VELDAR");

}  // namespace

QString addressRefusal(const QString& typed) {
    switch (typedAddress(typed).check) {
        case AddressInput::Ok:
            return {};
        case AddressInput::Empty:
            return QStringLiteral("Введите адрес TVR");
        case AddressInput::OutOfRange:
            break;
    }
    return QStringLiteral("Адрес TVR должен быть числом от 1 до 255");
}

UnitRoster::UnitRoster(UnitNodes nodes, Readwritesettingsfile& files, EventLog& log, platform::Dialogs& dialogs,
                       QWidget* dialogParent)
    : nodes_(std::move(nodes)), files_(files), log_(log), dialogs_(dialogs), dialogParent_(dialogParent) {}

bool UnitRoster::add(const QString& typed) {
    if (const QString refusal = addressRefusal(typed); !refusal.isEmpty()) {
        dialogs_.message(dialogParent_, kCaption, refusal, platform::Icon::Information);
        return false;
    }
    const int address = typedAddress(typed).address;
    if (nodes_.has(address)) {
        log_.log(kLogError, QStringLiteral("Невозможно создать TVR с адресом ") + QString::number(address) +
                                QStringLiteral(". TVR с таким адресом уже существует!"));
        dialogs_.message(dialogParent_, kCaption, QStringLiteral("TVR с таким адресом уже существует!"),
                         platform::Icon::Error);
        return false;
    }
    // A file that is there already is the operator's copy of that unit: it is kept.
    if (!files_.exists(address) && !files_.CreateDefaultSettings(address)) {
        log_.log(kLogError,
                 QStringLiteral("Команда 'Добавить TVR' не выполнена. Ошибка при создании файла с настройками!"));
        dialogs_.message(dialogParent_, kCaption, QStringLiteral("Ошибка при создании файла с настройками!"),
                         platform::Icon::Error);
        return false;
    }
    nodes_.add(address);
    return true;
}

void UnitRoster::removeChosen() {
    if (dialogs_.message(dialogParent_, kCaption, QStringLiteral("Вы действительно хотите удалить TVR из системы?"),
                         platform::Icon::Information, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    const auto address = nodes_.chosenUnitNode();
    // When the chosen node is not a unit's own node, nothing happens, even after a yes.
    if (!address) return;
    // A file that could not be moved would bring the unit back at the next start: the
    // node stays with it (the operator has been told why).
    if (!files_.BackupSettingsFile(*address) && files_.exists(*address)) return;
    nodes_.remove(*address);
    // The root is chosen so that the removed node is no longer the chosen one.
    nodes_.chooseRoot();
}

}  // namespace veldar
