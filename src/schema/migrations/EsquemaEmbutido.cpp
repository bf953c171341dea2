/*
 * Reads the base schema files and the migration book from the executable's resources, fingerprints
 * them, and builds a base schema from them. Both readers register the resource before opening
 * anything, so they can be called in any order, and the hash takes its content from them. The
 * creation turns away a database that already has tables and hands the statements to
 * AplicarEsquemaBase, while PrepararEsquemaCompleto goes through a TfrmExecute pass instead.
 */
#include "schema/migrations/EsquemaEmbutido.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "schema/migrations/CriacaoInicial.h"
#include "schema/migrations/frmExecute.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

// Outside any namespace: the resource's initializer is a global function.
static void IniciarRecursos() {
    // The static local makes the registration run once, however many times the readers call this.
    static const bool feito = [] {
        Q_INIT_RESOURCE(esquema);
        return true;
    }();
    (void)feito;
}

namespace {
const QString PastaBase = QStringLiteral(":/esquema/base");
}

std::optional<QByteArray> LivroEmbutido() {
    IniciarRecursos();
    QFile f(QStringLiteral(":/esquema/MIGRACOES"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

QList<TArquivoEsquema> EsquemaBaseEmbutido() {
    IniciarRecursos();
    QList<TArquivoEsquema> arquivos;
    QDir pasta(PastaBase);
    // Sorting by name is what orders the creation: "0001_..." is applied before "0002_...", so the
    // numeric prefixes must keep the same width.
    const QStringList nomes = pasta.entryList(QDir::Files, QDir::Name);
    for (const QString& nome : nomes) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly)) arquivos.append(TArquivoEsquema{nome, f.readAll()});
    }
    return arquivos;
}

QString HashDoEsquemaEmbutido() {
    // Raised when what a pass leaves in a database changes (journal, lock).
    constexpr char VersaoDoMotor[] = "motor-2";
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(QByteArray(VersaoDoMotor));
    for (const TArquivoEsquema& a : EsquemaBaseEmbutido()) {
        // The name is hashed too, because renaming a file can change its place in the order while
        // its text stays the same.
        h.addData(a.Nome.toUtf8());
        h.addData(a.Texto);
    }
    h.addData(QByteArrayLiteral("MIGRACOES"));
    h.addData(LivroEmbutido().value_or(QByteArray()));
    return QString::fromLatin1(h.result().toHex());
}

bool BancoSemTabelas(TConexao& conexao) {
    // A null system flag counts as zero, so such a relation also makes the database non-empty.
    TConsulta q(conexao, QStringLiteral("select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    q.Abrir();
    return q.Campo(0).ComoInt64() == 0;
}

bool CriarEsquemaBaseSeVazio(TConexao& conexao) { return CriarEsquemaBaseSeVazio(conexao, EsquemaBaseEmbutido()); }

bool CriarEsquemaBaseSeVazio(TConexao& conexao, const QList<TArquivoEsquema>& arquivos) {
    if (!BancoSemTabelas(conexao)) return false;
    const QDateTime inicio = LogInicio(QStringLiteral("Banco"), QStringLiteral("criando esquema base"));
    AplicarEsquemaBase(conexao, arquivos, TEtapaCriacao::Nova, false);
    LogFim(QStringLiteral("Banco"), QStringLiteral("esquema base criado"),
           QStringLiteral("%1 arquivo(s)").arg(arquivos.size()), inicio);
    return true;
}

void CriarBancoComEsquemaBase(const TParametrosConexao& params) { CriarBancoComEsquemaBase(params, EsquemaBaseEmbutido()); }

void CriarBancoComEsquemaBase(const TParametrosConexao& params, const QList<TArquivoEsquema>& arquivos) {
    // Outside the try: if the creation of the file itself fails, nothing is removed, so a file
    // already at that path is not deleted here.
    TConexao::CriarBanco(params);
    try {
        TConexao c;
        c.Params = params;
        c.Conectar();
        CriarEsquemaBaseSeVazio(c, arquivos);
        c.Desconectar();
    } catch (...) {
        // The connection was declared inside the try, so it is already destroyed when the file is
        // removed.
        QFile::remove(params.Valor(QStringLiteral("Database")));
        throw;
    }
}

int PrepararEsquemaCompleto(TConexao& conexao) {
    TAmbienteMigracao amb(conexao);
    amb.CriarBase = true;
    TObservadorMigracao silencioso;
    silencioso.AoConcluir = [](int, int) {};
    amb.Observador = &silencioso;
    TfrmExecute passagem(amb);
    return passagem.Erros();
}
