#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the protocol's operations ask of the windows, as functions: the main window wires
// them, so that protocol, link and image code never includes a window class.
namespace veldar {

// While an operation waits for a unit the workspace and the tree are disabled and the busy
// cursor shows, until the answer or the time-out releases them.
struct WindowHold {
    std::function<void()> hold;
    std::function<void()> release;
};

// The unit nodes of the project tree, by address.
struct UnitNodes {
    std::function<bool(int address)> has;
    // Appends "TVR (address)" with everything under it.
    std::function<void(int address)> add;
    // The node keeps its place and takes the new address's caption.
    std::function<void(int oldAddress, int newAddress)> rename;
    std::function<void(int address)> remove;
    // Chooses the node as the user does.
    std::function<void(int address)> choose;
    std::function<void()> chooseRoot;
    // The unit whose own node is chosen now; nullopt when another node is.
    std::function<std::optional<int>()> chosenUnitNode;
    // The unit the workspace title names.
    std::function<std::optional<int>()> currentUnit;
};

// A progress window of a transfer.
struct ProgressDisplay {
    std::function<void(const QString& caption, int range)> start;
    std::function<void()> advance;
    std::function<void()> close;
};

}  // namespace veldar
