#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <cstdio>
#include <ctime>
#include <thread>

class Log : public TesteComPasta {};

TEST_F(Log, AreaViraNomeDeArquivoEVazioViraSistema) {
    LogInfo("Caixa PDV", "abriu");
    LogInfo("   ", "sem area");
    EXPECT_TRUE(QFileInfo::exists(PastaDeLogDoDia() + "Caixa_PDV.log"));
    EXPECT_TRUE(QFileInfo::exists(PastaDeLogDoDia() + "Sistema.log"));
}

TEST_F(Log, FormatoDaLinhaComContextoEAchatamento) {
    Relogio::Congelar(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 89)));
    DefinirContextoLog(0, 0, "");
    LogAviso("Banco", "evento\r\ncom\nquebras\tx", "   ");
    DefinirContextoLog(7, 2, "CAIXA01");
    DefinirReferenciaLog(" venda 10 ");
    LogErro("Banco", "falhou", "linha1\rlinha2");
    DefinirReferenciaLog("");
    DefinirContextoLog(0, 0, "");
    const QStringList l = LinhasDoLog("Banco");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], "2025-03-04 05:06:07.089 [AVISO] u=0 e=0 | evento / com / quebras x");
    EXPECT_EQ(l[1], "2025-03-04 05:06:07.089 [ERRO ] u=7 e=2 t=CAIXA01 r=venda 10 | falhou | linha1 / linha2");
}

TEST_F(Log, InicioEFimMedemOPasso) {
    Relogio::Congelar(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
    const QDateTime inicio = LogInicio("Sessao", "carga");
    Relogio::Avancar(250);
    LogFim("Sessao", "carga", "ok", inicio);
    LogFim("Sessao", "carga", " ", inicio);
    const QStringList l = LinhasDoLog("Sessao");
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].endsWith("[PASSO] u=0 e=0 | carga (inicio)"));
    EXPECT_TRUE(l[1].endsWith("| carga (fim) | 250 ms | ok"));
    EXPECT_TRUE(l[2].endsWith("| carga (fim) | 250 ms"));
}

TEST_F(Log, ArquivoGrandeEGiradoComAHora) {
    Relogio::Congelar(QDateTime(QDate(2025, 3, 4), QTime(13, 14, 15)));
    const QString arquivo = ArquivoDeLog("Banco");
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(6 * 1024 * 1024, 'x'));
    }
    LogInfo("Banco", "nova");
    EXPECT_EQ(QFileInfo(PastaDeLogDoDia() + "Banco_131415.log").size(), 6 * 1024 * 1024);
    EXPECT_EQ(LinhasDoLog("Banco").size(), 1);
}

// The area's file is resolved once a day; a day folder removed while the
// program runs (a technician cleaning logs) is made again by the next line.
TEST_F(Log, PastaDoDiaApagadaEFeitaDeNovoPelaProximaLinha) {
    LogInfo("Banco", "primeira");
    ASSERT_TRUE(QDir(PastaDeLogDoDia()).removeRecursively());
    LogInfo("Banco", "segunda");
    const QStringList l = LinhasDoLog("Banco");
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].endsWith("| segunda"));
}

// A new day writes to the new day's folder, not to the file resolved before midnight.
TEST_F(Log, NovoDiaEscreveNaPastaDoNovoDia) {
    Relogio::Congelar(QDateTime(QDate(2025, 3, 4), QTime(23, 59, 59)));
    LogInfo("Banco", "antes");
    Relogio::Congelar(QDateTime(QDate(2025, 3, 5), QTime(0, 0, 1)));
    LogInfo("Banco", "depois");
    const QStringList depois = LerTexto(NaPasta("logs/2025-03-05/Banco.log")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_TRUE(depois[0].endsWith("| depois"));
    EXPECT_EQ(LinhasDoLog("Banco").size(), 2);
}

TEST_F(Log, DuasThreadsNaoMisturamLinhas) {
    auto escrever = [](QChar c) {
        for (int i = 0; i < 300; ++i) LogInfo("Paralelo", "ev", QString(200, c));
    };
    std::thread a(escrever, QChar('a')), b(escrever, QChar('b'));
    a.join();
    b.join();
    const QStringList l = LinhasDoLog("Paralelo");
    ASSERT_EQ(l.size(), 600);
    const QRegularExpression inteira("\\| ev \\| (a{200}|b{200})$");
    for (const QString& linha : l) ASSERT_TRUE(inteira.match(linha).hasMatch()) << linha.toStdString();
}

TEST_F(Log, OrganizarMoveLayoutAntigoEApagaDiasVelhos) {
    Relogio::Congelar(QDateTime(QDate(2025, 3, 31), QTime(9, 0)));
    const QString logs = NaPasta("logs/");
    GravarTexto(logs + "Banco_20250305.log", "a");
    GravarTexto(logs + "Banco_20250305_2.log", "b");
    GravarTexto(logs + "20250305.log", "c");
    GravarTexto(logs + "Caixa_PDV_20250306.log", "d");
    const QDate hoje(2025, 3, 31);
    GravarTexto(logs + hoje.addDays(-61).toString("yyyy-MM-dd") + "/Banco.log", "velho");
    GravarTexto(logs + hoje.addDays(-60).toString("yyyy-MM-dd") + "/Banco.log", "fica");
    GravarTexto(logs + "outra-pasta-x/Banco.log", "fica");
    OrganizarLogs(60);
    EXPECT_EQ(LerTexto(logs + "2025-03-05/Banco.log"), "a");
    EXPECT_EQ(LerTexto(logs + "2025-03-05/Banco_2.log"), "b");
    EXPECT_EQ(LerTexto(logs + "2025-03-06/Caixa_PDV.log"), "d");
    EXPECT_TRUE(QFileInfo::exists(logs + "20250305.log"));
    EXPECT_FALSE(QFileInfo::exists(logs + hoje.addDays(-61).toString("yyyy-MM-dd")));
    EXPECT_TRUE(QFileInfo::exists(logs + hoje.addDays(-60).toString("yyyy-MM-dd")));
    EXPECT_TRUE(QFileInfo::exists(logs + "outra-pasta-x"));
}

namespace {
mode_t Modo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}

// Log lines name users, customers and amounts: other users of the computer
// read none of them, for a new file (whatever the umask) or one an older
// version left open.
TEST_F(Log, ArquivosSoDoDonoEmPastasSoDoDono) {
    const mode_t antes = ::umask(0);
    LogInfo("Caixa", "novo");
    const QString velho = ArquivoDeLog("Banco");
    QFile f(velho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ::chmod(QFile::encodeName(velho).constData(), 0644);
    ::chmod(QFile::encodeName(PastaDeLogDoDia()).constData(), 0755);
    LogInfo("Banco", "linha");
    ::umask(antes);
    EXPECT_EQ(Modo(ArquivoDeLog("Caixa")), 0600u);
    EXPECT_EQ(Modo(velho), 0600u);
    EXPECT_EQ(Modo(PastaDeLogDoDia()), 0700u);
    EXPECT_EQ(Modo(NaPasta("logs")), 0700u);
    EXPECT_EQ(LinhasDoLog("Banco").size(), 1);
}

// A line's time is the machine's local time, whatever the zone's offset
// (whole hours, behind or ahead of UTC, or a quarter of an hour off), and the
// line lands in the file of that local day.
TEST_F(Log, HoraDaLinhaEhALocalEmQualquerFuso) {
    const QByteArray fusoAntes = qgetenv("TZ");
    const bool tinhaFuso = qEnvironmentVariableIsSet("TZ");
    const char* fusos[] = {"UTC0", "<-03>3", "<+0545>-5:45", "<+14>-14", "<-11>11"};
    int n = 0;
    for (const char* fuso : fusos) {
        qputenv("TZ", fuso);
        tzset();
        Relogio::Soltar();
        const QString area = QStringLiteral("Fuso%1").arg(++n);
        const QDateTime antes = QDateTime::currentDateTime();
        LogInfo(area, QString::fromLatin1(fuso));
        const QDate hoje = Relogio::Hoje();
        const QDateTime depois = QDateTime::currentDateTime();
        // Today is the zone's date, not the UTC one (+14 and -11 are a day apart).
        EXPECT_TRUE(hoje == antes.date() || hoje == depois.date()) << fuso;
        const QStringList l = LinhasDoLog(area);
        ASSERT_EQ(l.size(), 1) << fuso;
        const QDateTime naLinha = QDateTime::fromString(l[0].left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        ASSERT_TRUE(naLinha.isValid()) << l[0].toStdString();
        EXPECT_LE(antes.addMSecs(-1), naLinha) << fuso;
        EXPECT_LE(naLinha, depois.addMSecs(1)) << fuso;
        EXPECT_TRUE(QFileInfo::exists(PastaDeLogDoDia() + area + QStringLiteral(".log"))) << fuso;
    }
    if (tinhaFuso)
        qputenv("TZ", fusoAntes);
    else
        qunsetenv("TZ");
    tzset();
    Relogio::Soltar();
}

// The area's file stays open between lines, yet a line always goes to the
// file its path names: after another program moved the file aside, removed
// it, or removed the whole day's folder, the next line starts the file again
// and the moved file gets nothing more.
TEST_F(Log, LinhaVaiAoArquivoQueOCaminhoNomeiaAgora) {
    enum class Mexida { MoverDeLado, Apagar, ApagarAPasta };
    for (const Mexida mexida : {Mexida::MoverDeLado, Mexida::Apagar, Mexida::ApagarAPasta}) {
        const QString area = QStringLiteral("Mexida%1").arg(int(mexida));
        LogInfo(area, "primeira");
        const QString arquivo = ArquivoDeLog(area);
        const QString deLado = NaPasta(area + "_de_lado.log");
        switch (mexida) {
        case Mexida::MoverDeLado: ASSERT_TRUE(QFile::rename(arquivo, deLado)); break;
        case Mexida::Apagar: ASSERT_TRUE(QFile::remove(arquivo)); break;
        case Mexida::ApagarAPasta: ASSERT_TRUE(QDir(PastaDeLogDoDia()).removeRecursively()); break;
        }
        LogInfo(area, "segunda");
        const QStringList l = LinhasDoLog(area);
        ASSERT_EQ(l.size(), 1) << int(mexida);
        EXPECT_TRUE(l[0].endsWith("| segunda")) << l[0].toStdString();
        EXPECT_EQ(Modo(arquivo), 0600u);
        if (mexida == Mexida::MoverDeLado) {
            const QStringList deLadoLinhas = LerTexto(deLado).split("\r\n", Qt::SkipEmptyParts);
            ASSERT_EQ(deLadoLinhas.size(), 1);
            EXPECT_TRUE(deLadoLinhas[0].endsWith("| primeira"));
        }
    }
}

namespace {
// The program folder reached straight or through a link: through a link each
// line asks the path which file it names, straight the kernel reports what
// changed; both must send every line where the path says.
enum class Caminho { Direto, PorLigacao };

void UsarPastaPor(Caminho caminho, const QString& pasta) {
    if (caminho == Caminho::Direto) return;
    const QString real = pasta + QStringLiteral("real");
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, pasta + QStringLiteral("ligada")));
    PastaDoPrograma::Definir(pasta + QStringLiteral("ligada/"));
}
}

// Beyond the file itself: a folder of its path moved aside, or the file
// replaced by another renamed over it (another program's rotation), sends the
// next line to the file the path names now, never to the old one.
TEST_F(Log, LinhaSegueOCaminhoQuandoAPastaSaiOuOArquivoESubstituido) {
    enum class Mexida { MoverDeLado, Apagar, ApagarAPasta, MoverAPastaDosLogs, Substituir, ReapontarALigacao };
    const QString raiz = Pasta();
    for (const Caminho caminho : {Caminho::Direto, Caminho::PorLigacao}) {
        UsarPastaPor(caminho, raiz);
        for (const Mexida mexida : {Mexida::MoverDeLado, Mexida::Apagar, Mexida::ApagarAPasta, Mexida::MoverAPastaDosLogs,
                                    Mexida::Substituir, Mexida::ReapontarALigacao}) {
            if (mexida == Mexida::ReapontarALigacao && caminho == Caminho::Direto) continue;
            const QString area = QStringLiteral("Mexida%1_%2").arg(int(caminho)).arg(int(mexida));
            const QString quando = QStringLiteral("caminho %1 mexida %2").arg(int(caminho)).arg(int(mexida));
            LogInfo(area, "primeira");
            const QString arquivo = ArquivoDeLog(area);
            const QString deLado = NaPasta(area + "_de_lado");
            QStringList esperadas{"| segunda"};
            switch (mexida) {
            case Mexida::MoverDeLado: ASSERT_TRUE(QFile::rename(arquivo, deLado)); break;
            case Mexida::Apagar: ASSERT_TRUE(QFile::remove(arquivo)); break;
            case Mexida::ApagarAPasta: ASSERT_TRUE(QDir(PastaDeLogDoDia()).removeRecursively()); break;
            case Mexida::MoverAPastaDosLogs: ASSERT_TRUE(QDir().rename(NaPasta("logs"), deLado)); break;
            case Mexida::Substituir:
                GravarTexto(deLado, "linha de outro programa\r\n");
                ASSERT_EQ(::rename(QFile::encodeName(deLado).constData(), QFile::encodeName(arquivo).constData()), 0);
                esperadas.prepend("linha de outro programa");
                break;
            case Mexida::ReapontarALigacao:
                ASSERT_TRUE(QDir().mkpath(raiz + "outra"));
                ASSERT_TRUE(QFile::remove(raiz + "ligada"));
                ASSERT_TRUE(QFile::link(raiz + "outra", raiz + "ligada"));
                break;
            }
            LogInfo(area, "segunda");
            const QStringList l = LinhasDoLog(area);
            ASSERT_EQ(l.size(), esperadas.size()) << quando.toStdString();
            for (int i = 0; i < l.size(); ++i) EXPECT_TRUE(l[i].endsWith(esperadas[i])) << l[i].toStdString();
            // A file the log makes again is its user's alone (the one put in its place is another's).
            if (mexida != Mexida::Substituir) EXPECT_EQ(Modo(arquivo), 0600u) << quando.toStdString();
            // What was moved aside keeps its own line and gets no other.
            const QString doDia = arquivo.mid(NaPasta("logs").size());
            const QString movido = mexida == Mexida::MoverDeLado          ? deLado
                                   : mexida == Mexida::MoverAPastaDosLogs ? deLado + doDia
                                   : mexida == Mexida::ReapontarALigacao  ? raiz + "real/logs" + doDia
                                                                          : QString();
            if (!movido.isEmpty()) {
                const QStringList linhas = LerTexto(movido).split("\r\n", Qt::SkipEmptyParts);
                ASSERT_EQ(linhas.size(), 1) << quando.toStdString();
                EXPECT_TRUE(linhas[0].endsWith("| primeira"));
            }
        }
    }
}

// A file the program's own lines take past the limit is moved aside before
// the next line, which starts a new file: the size the file has is followed
// while it stays open.
TEST_F(Log, ArquivoQueAsPropriasLinhasPassamDoLimiteEGirado) {
    for (const Caminho caminho : {Caminho::Direto, Caminho::PorLigacao}) {
        UsarPastaPor(caminho, Pasta());
        Relogio::Congelar(QDateTime(QDate(2025, 3, 4), QTime(13, 14, 15)));
        const QString area = QStringLiteral("Grande%1").arg(int(caminho));
        const QString texto(2000, 'x');
        qint64 antes = 0;
        while ((antes = QFileInfo(ArquivoDeLog(area)).size()) <= TamanhoMaximoLog) LogInfo(area, "cheio", texto);
        LogInfo(area, "nova");
        EXPECT_EQ(QFileInfo(PastaDeLogDoDia() + area + "_131415.log").size(), antes) << int(caminho);
        const QStringList l = LinhasDoLog(area);
        ASSERT_EQ(l.size(), 1) << int(caminho);
        EXPECT_TRUE(l[0].endsWith("| nova"));
    }
}
