#pragma once
// Checking the Firebird client library before the first connection: present,
// built for this program's class and machine, and loadable.
#include <QString>

// `versao` gets the library's version as "%d.%d.%d.%d" (empty when its file
// name carries none); `texto` is empty when the library is usable, else the
// user text that says what is wrong. Never raises.
void ConferirClienteFirebird(const QString& caminho, QString& versao, QString& texto);

// The version carried by a library file name ("libfbclient.so.3.0.11" ->
// "3.0.11.0"); empty when the name carries fewer than three numbers.
QString VersaoDoNomeDaBiblioteca(const QString& nomeArquivo);
