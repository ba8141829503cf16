#pragma once

#include <QString>

#include <optional>

namespace veldar {

// The current unit and channel as the workspace title names them: the unit for every page of
// a unit, the channel (as its index, number − 1) for the pages of a channel.
struct UnitContext {
    std::optional<int> address;
    std::optional<int> channelIndex;

    std::optional<int> channel() const {
        return channelIndex ? std::optional<int>(*channelIndex + 1) : std::nullopt;
    }
};

UnitContext unitContextOf(const QString& title);

}  // namespace veldar
