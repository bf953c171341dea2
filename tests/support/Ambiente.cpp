#include "support/Ambiente.h"

#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/MotorFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void PrepararAmbienteDeTeste() {
    PrepararRaizFirebird();
}

QString ArquivoDaFonte(const QString& relativo) {
    return QStringLiteral(ARERAV_FONTE_DIR "/") + relativo;
}

QString ExecutavelQuintavera() { return QStringLiteral(ARERAV_BIN_DIR "/quintavera"); }

QString LerTexto(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void GravarTexto(const QString& caminho, const QString& texto) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto.toUtf8());
}

void TesteComPasta::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    PastaDoPrograma::Definir(m_dir->path());
    Relogio::Soltar();
}

namespace {
// Where the program folder points between tests: work a test left running
// (a background write giving up at the program's end) logs here, not into the
// test's removed folder, and this one goes when the process ends.
QString PastaDoProcesso() {
    static QTemporaryDir dir;
    return dir.path();
}
}  // namespace

QProcessEnvironment AmbienteDoProgramaAteAEmpresa(const QString& pasta) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUINTAVERA_PASTA", pasta);
    env.insert("QUINTAVERA_ROTEIRO_DIALOGOS", pasta + "dialogos.jsonl");
    env.insert("QUINTAVERA_ROTEIRO_JANELAS", "frmEmpresa");
    env.insert("XDG_RUNTIME_DIR", pasta + "run");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

void TesteComPasta::TearDown() {
    Relogio::Soltar();
    PastaDoPrograma::Definir(PastaDoProcesso());
}

QString TesteComPasta::Pasta() const { return PastaDoPrograma::Caminho(); }

QString TesteComPasta::NaPasta(const QString& nome) const { return Pasta() + nome; }

// Every day's file of the area, oldest first: a test that moves the clock
// past midnight still reads what was written before it.
QStringList TesteComPasta::LinhasDoLog(const QString& area) const {
    const QString hoje = ArquivoDeLog(area);
    // The logs folder by name: today's folder may not exist yet ("dia/.." of a
    // missing folder lists nothing) when the clock moved past midnight with no line.
    const QDir logs(QFileInfo(QFileInfo(hoje).absolutePath()).absolutePath());
    QStringList l;
    for (const QString& dia : logs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        l += LerTexto(logs.filePath(dia + '/' + QFileInfo(hoje).fileName())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return l;
}
