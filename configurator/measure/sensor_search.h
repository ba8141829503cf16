#pragma once

#include "configurator/config/page_surroundings.h"

#include <functional>

namespace veldar {

struct Answer;

// The search for the sensors on a unit's sensor bus (CMD79): the unit reports its progress
// until it lists what it found. No answer timer watches it.
class SensorSearch {
public:
    struct Progress {
        std::function<void(int percent)> show;
        std::function<void()> hide;
    };

    SensorSearch(const PageSurroundings& surroundings, Progress progress);

    void request(int address);

private:
    void answered(const Answer& answer);

    PageSurroundings s_;
    Progress progress_;
};

}  // namespace veldar
