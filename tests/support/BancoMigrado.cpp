#include "support/BancoMigrado.h"

#include "schema/migrations/EsquemaEmbutido.h"
#include "support/Banco.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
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

// Models of older schemas are dropped after a day. Called under the build
// lock, so any half-built file left there is an orphan of a killed process.
void LimparModelosAntigos(const QString& pasta) {
    const QDateTime limite = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& fi : QDir(pasta).entryInfoList({QStringLiteral("migrado-*")}, QDir::Files))
        if (fi.lastModified() < limite || fi.suffix() == QLatin1String("tmp"))
            QFile::remove(fi.absoluteFilePath());
}

QString ModeloQueFalhou(const QString& destino) { return destino + QStringLiteral(".falhou"); }

// A failure is reused only by the run that met it: a later run tries again,
// in case what failed was the machine (a full disk) and not the SQL.
bool FalhaRecente(const QString& destino) {
    const QFileInfo fi(ModeloQueFalhou(destino));
    return fi.exists() && fi.lastModified() > QDateTime::currentDateTime().addSecs(-15 * 60);
}

// Builds the model under a private name and moves it into place, so test
// processes running at once never see a half-built file. A model whose book
// failed is kept apart under its schema's hash: every process of the run
// reports the failure and reuses that one file instead of building its own.
QString ConstruirModelo(const QString& destino) {
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(::getpid());
    QFile::remove(temporario);
    const TParametrosConexao p = ParametrosDe(temporario);
    TParametrosConexao rapido = p;
    rapido.Definir("ForcedWrites", "0");  // a scratch model: no flush per commit
    TConexao::CriarBanco(rapido);
    int falhas = 0;
    {
        TConexao c;
        c.Params = p;
        c.Conectar();
        falhas = PrepararEsquemaCompleto(c);
        c.Desconectar();
    }
    if (falhas > 0) {
        ADD_FAILURE() << falhas << " migracao(oes) do livro embutido falharam no banco modelo";
        QFile::remove(ModeloQueFalhou(destino));
        QFile::rename(temporario, ModeloQueFalhou(destino));
        return ModeloQueFalhou(destino);
    }
    QFile::remove(destino);
    QFile::rename(temporario, destino);
    return destino;
}
}

QString TBancoMigrado::Modelo() {
    static std::once_flag uma;
    static QString caminho;
    std::call_once(uma, [] {
        const QString pasta = QDir::tempPath() + QStringLiteral("/arerav-bancos-modelo");
        QDir().mkpath(pasta);
        caminho = pasta + QStringLiteral("/migrado-v2-") + HashDoEsquemaEmbutido() + QStringLiteral(".fdb");
        if (QFile::exists(caminho)) return;
        // One process builds; the others of a parallel run wait and reuse it.
        const int trava = ::open(QFile::encodeName(pasta + QStringLiteral("/.construindo")).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (trava >= 0) ::flock(trava, LOCK_EX);
        if (FalhaRecente(caminho)) {
            ADD_FAILURE() << "o banco modelo deste esquema falhou ao migrar: " << ModeloQueFalhou(caminho).toStdString();
            caminho = ModeloQueFalhou(caminho);
        } else if (!QFile::exists(caminho)) {
            LimparModelosAntigos(pasta);
            caminho = ConstruirModelo(caminho);
        }
        if (trava >= 0) ::close(trava);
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
