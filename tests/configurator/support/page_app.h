#pragma once

// A workspace page as its tests drive it: tvr-sim's unit 101 on the line with a settings
// image file, the page opened through the tree, its buttons pressed, and the blocks of the
// file and of the unit looked at by offset.

#include "configurator/support/units_app.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

namespace pagetest {

inline constexpr int kUnit = 101;
// Long enough for a request with its pause, the answer and its handling.
inline constexpr int kExchangeMs = 2000;

// The node of a channel's sensor page below the unit's node.
QStringList sensorNode(int channel);

class PageApp : public unitstest::UnitsApp {
public:
    // The unit's settings image file holds the default content (until the test puts another).
    PageApp();

    // Started with the unit on the line, logged in and the port open.
    void startOnLine();
    // Chooses the node at this path below the unit's node ({} is the unit's node) and lets
    // what opening it sends be answered.
    void open(const QStringList& belowUnit);
    // Clicks the control and lets its exchange end.
    void press(const QString& name);

    QByteArray fileBlock(int offset, int size) const;
    QByteArray unitBlock(int offset, int size);
    void setUnitBlock(int offset, const QByteArray& bytes);
    // A frame from a unit arrives on the line as if the unit had sent it now.
    void inject(int address, int command, const QByteArray& data = {});

    // The data folder in the test's folder, the program's data path once `useDataFolder`
    // has been called (before the start).
    QString dataFolder() const;
    void useDataFolder();
    // The unit's archive file of a channel's day, holding these bytes.
    QString archiveFile(int channel, const QDate& day) const;
    void putArchive(int channel, const QDate& day, const QByteArray& bytes);
};

}  // namespace pagetest
