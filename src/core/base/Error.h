#pragma once

#include <QString>
#include <stdexcept>

// The one exception the core throws: a message meant for the user, shown as is
// by the window's error boundary or printed by the command line.
class KeldorianError : public std::runtime_error {
public:
    explicit KeldorianError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Thrown for a command-line usage mistake (exit code 2), never for a file problem.
class UsageError : public KeldorianError {
public:
    using KeldorianError::KeldorianError;
};
