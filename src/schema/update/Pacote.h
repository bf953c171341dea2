#pragma once
// The update package: a ZIP file, checked for structure and unpacked into a
// folder. Entry names that would land outside the folder are refused.
#include <QString>

// The file opens as a ZIP archive and passes libzip's consistency checks.
bool ZipValido(const QString& arquivo);
// Unpacks every entry into `pasta` (created beforehand). False with the reason.
bool ExtrairZip(const QString& arquivo, const QString& pasta, QString& erro);
// An entry name that stays inside the destination: relative, no "..", no "\".
bool NomeDeEntradaSeguro(const QString& nome);
