#pragma once

// What `veldar` tells its caller; the README lists them.
namespace veldar::cli {

enum ExitStatus : int {
    kSuccess = 0,
    kImagesDiffer = 1,
    kBadArguments = 2,
    kPortUnavailable = 3,
    kFileProblem = 4,
    kUnitSilent = 5,
};

}  // namespace veldar::cli
