/*
 * Builds a temporary database from the SQL files in the source tree before each test of
 * ComBancoDeTeste. A test then loads a migration book with LivroDeTeste, runs it through Passar
 * and checks the result with Valor. The environments refer to the fixture's open connection, so
 * they are for use within the test.
 */
#pragma once
// Shared pieces of the schema tests: the small base schema and books of
// tests/fixtures/esquema, and a database prepared with that base.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QDir>
#include <memory>
#include <ostream>

// Readable failures for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

inline QList<TArquivoEsquema> BaseDeTeste() {
    QList<TArquivoEsquema> arquivos;
    QDir pasta(ArquivoDaFonte(QStringLiteral("tests/fixtures/esquema/base")));
    // Sorting by name fixes the order in which the base scripts are handed over, whatever order
    // the disk lists them in.
    for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        arquivos.append({nome, LerTexto(pasta.filePath(nome)).toUtf8()});
    return arquivos;
}

inline QByteArray LivroDeTeste(const QString& nome) {
    return LerTexto(ArquivoDaFonte(QStringLiteral("tests/fixtures/esquema/") + nome)).toUtf8();
}

// First column of the first row of a query.
inline QVariant Valor(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    // No row gives an invalid QVariant, which converts to 0 or an empty text, so a missing row can
    // pass for a zero.
    return q.Eof() ? QVariant() : q.Campo(0).Valor();
}

class ComBancoDeTeste : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        con = banco.Conectar();
        CriarEsquemaBaseSeVazio(*con, BaseDeTeste());
    }
    void TearDown() override {
        con.reset();
        TesteComPasta::TearDown();
    }
    std::unique_ptr<TfrmExecute> Passar(const QByteArray& livro, const TObservadorMigracao* obs = nullptr,
                                        TConexao* conexao = nullptr) {
        // Without a connection of its own the run uses the fixture's; a test may pass a second
        // one.
        TAmbienteMigracao amb(conexao ? *conexao : *con);
        amb.Livro = livro;
        amb.Computador = QStringLiteral("CAIXA01");
        amb.Observador = obs;
        return std::make_unique<TfrmExecute>(amb);
    }
    TAmbienteMigracao Ambiente(const QByteArray& livro) {
        TAmbienteMigracao amb(*con);
        amb.Livro = livro;
        return amb;
    }
    TBancoTemporario banco;
    // Declared after banco, so the connection is also destroyed before the database.
    std::unique_ptr<TConexao> con;
};
