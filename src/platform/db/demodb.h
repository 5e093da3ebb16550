#pragma once

#include <QString>

// The demo database behind the alias DEMO, made from the script in the resources
// (":/demo/demo.sql") the first time it is needed.
//
// Our file carries our SQLite application id. A file that is ours but damaged or from an older
// script is made again; a file that is not ours (or whose header is unreadable) is left alone
// and reported, since it may hold someone's data.
class TDemoDatabase
{
public:
    static constexpr quint32 ApplicationId = 0x4B454C44; // "KELD"
    static constexpr int ScriptVersion = 1;

    // $XDG_DATA_HOME/Brisko/QrKelmar/demo.sqlite
    static QString FileName();
    // Makes or mends the file; returns its name. Throws EDatabaseError when it cannot.
    static QString Ensure();
    // The script's statements, for loading the same data elsewhere (the server tests).
    static QStringList ScriptStatements();

private:
    enum class TState { Missing, Sound, OursDamaged, NotOurs };
    static TState Inspect(const QString& fileName);
    static void Build(const QString& fileName);
};
