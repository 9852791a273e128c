#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace linkscribe::test {

// The child widget of the given type and object name (the designer's name); fails the test
// when there is none.
template <typename T>
T* Child(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace linkscribe::test
