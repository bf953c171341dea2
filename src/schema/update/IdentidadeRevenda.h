#pragma once
// The reseller identity file identidade-revenda.json: window titles, support
// contacts, screen pictures and the technical responsible of the fiscal
// documents, written to CONFIG and to row 1 of RESPONSAVEL_TECNICO in one
// transaction after everything was validated.
#include <QString>
#include <QStringList>

class TConexao;

// Validates and writes an identity. On failure returns false with
// "Nao foi possivel gravar a identidade: " + the reason, and writes nothing.
bool AplicarIdentidade(TConexao& conexao, const QString& texto, QString& erro);

// Applies identidade-revenda.json of the program folder when present, holding
// atualizacao/aplicando.lock meanwhile; the file is deleted once applied.
// True when there is no file or it was applied.
bool AplicarIdentidadePendente(TConexao& conexao, const QString& pastaDoPrograma, QString& erro);

// The keys of "config" in the order they are written, and those that must not be empty.
const QStringList& ChavesDaIdentidade();
const QStringList& ChavesObrigatoriasDaIdentidade();
