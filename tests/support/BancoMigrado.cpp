#include "support/BancoMigrado.h"

#include "schema/migrations/EsquemaEmbutido.h"
#include "support/Banco.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace {
TParametrosConexao ParametrosDe(const QString& arquivo) {
    TParametrosConexao p;
    p.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    p.Definir(QStringLiteral("Server"), QString());
    p.Definir(QStringLiteral("Port"), QStringLiteral("3050"));
    p.Definir(QStringLiteral("Database"), arquivo);
    p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    p.Definir(QStringLiteral("Password"), SenhaDeTeste());
    return p;
}

// Builds the model under a private name and moves it into place, so test
// processes running at once never see a half-built file.
void ConstruirModelo(const QString& destino) {
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(temporario);
    const TParametrosConexao p = ParametrosDe(temporario);
    TConexao::CriarBanco(p);
    {
        TConexao c;
        c.Params = p;
        c.Conectar();
        const int falhas = PrepararEsquemaCompleto(c);
        if (falhas > 0) ADD_FAILURE() << falhas << " migracao(oes) do livro embutido falharam no banco modelo";
        c.Desconectar();
    }
    QFile::remove(destino);
    QFile::rename(temporario, destino);
}
}

QString TBancoMigrado::Modelo() {
    static std::once_flag uma;
    static QString caminho;
    std::call_once(uma, [] {
        const QString pasta = QDir::tempPath() + QStringLiteral("/arerav-bancos-modelo");
        QDir().mkpath(pasta);
        caminho = pasta + QStringLiteral("/migrado-") + HashDoEsquemaEmbutido() + QStringLiteral(".fdb");
        if (!QFile::exists(caminho)) ConstruirModelo(caminho);
    });
    return caminho;
}

TBancoMigrado::TBancoMigrado() {
    m_arquivo = m_dir.path() + QStringLiteral("/migrado.fdb");
    if (!QFile::copy(Modelo(), m_arquivo)) ADD_FAILURE() << "nao foi possivel copiar o banco modelo";
    QFile(m_arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

TParametrosConexao TBancoMigrado::Parametros() const { return ParametrosDe(m_arquivo); }

std::unique_ptr<TConexao> TBancoMigrado::Conectar() const {
    auto c = std::make_unique<TConexao>();
    c->Params = Parametros();
    c->Conectar();
    return c;
}
