#pragma once
// Access to the Firebird client library and the private root the program runs
// the embedded engine from.
#include <QString>

namespace Firebird { class IMaster; class IUtil; class IProvider; }

// Points FIREBIRD at a private root (firebird.conf with ServerMode =
// SuperClassic, links to the system's plugins, intl and messages) so several
// processes of this computer can open one database file in-process. Must run
// before the client library is first used; later calls do nothing.
void PrepararRaizFirebird();
// The private root in use ("" before PrepararRaizFirebird).
QString RaizFirebird();
// Folder of the system's Firebird 3 files (plugins, intl, firebird.msg).
QString PastaFirebirdDoSistema();

Firebird::IMaster* MestreFirebird();
Firebird::IUtil* UtilFirebird();
// The dispatcher provider (a new reference each call; release it).
Firebird::IProvider* ProvedorFirebird();
// Full path of the client library in use by this process.
QString CaminhoDoClienteFirebird();
