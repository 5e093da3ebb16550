#pragma once

#include <QString>
#include <exception>

// The class library's exception: a message the application shows in a box.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class EComponentError : public Exception
{
public:
    using Exception::Exception;
};

// Raised by the component stream on bad or truncated input.
class EFilerError : public Exception
{
public:
    using Exception::Exception;
};

class EReadError : public EFilerError
{
public:
    using EFilerError::EFilerError;
};

class EClassNotFound : public EFilerError
{
public:
    using EFilerError::EFilerError;
};

// Raised by the component stream when a value cannot be written.
class EWriteError : public EFilerError
{
public:
    using EFilerError::EFilerError;
};
