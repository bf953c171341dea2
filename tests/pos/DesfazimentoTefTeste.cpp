// Card payments a power failure left without their confirmation are undone
// at the next start through the card network's library, loaded at run time
// (here a stand-in that answers a script and records every call).
#include "pos/DesfazimentoTef.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class DesfazimentoTef : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        pasta = NaPasta(QStringLiteral("tef/PGWeb/"));
        roteiro = NaPasta(QStringLiteral("roteiro.txt"));
        registro = NaPasta(QStringLiteral("registro.txt"));
        qputenv("PathPGWebLib", ARERAV_PGWEB_TESTE);
        qputenv("PGWEB_TESTE_ROTEIRO", roteiro.toLocal8Bit());
        qputenv("PGWEB_TESTE_REGISTRO", registro.toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("PathPGWebLib");
        qunsetenv("PGWEB_TESTE_ROTEIRO");
        qunsetenv("PGWEB_TESTE_REGISTRO");
        TesteComPasta::TearDown();
    }
    void Roteiro(const QByteArray& texto) {
        QFile f(roteiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    void Resposta(const QString& arquivo, const QString& cabecalho, bool precisa, bool enviada, qint64 req, const QString& nsu) {
        TRespostaSalva r;
        r.Arquivo = arquivo;
        r.Cabecalho = cabecalho;
        r.PrecisaConfirmar = precisa;
        r.ConfirmacaoEnviada = enviada;
        r.NumeroRequisicao = req;
        r.ReferenciaFinalizacao = QStringLiteral("REF") + nsu;
        r.NSU = nsu;
        r.Estabelecimento = QStringLiteral("LOJA1");
        r.Rede = QStringLiteral("REDEX");
        GravarRespostaSalva(pasta, r);
    }
    QStringList Chamadas() {
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList Arquivos() { return QDir(pasta).entryList({QStringLiteral("*.tef")}, QDir::Files, QDir::Name); }
    QString pasta, roteiro, registro;
};
}

// Nothing to undo: no folder, or only answers that are administrative,
// confirmed already or never needing it. The library is not even loaded.
TEST_F(DesfazimentoTef, SemPendenciaNadaSeCarregaNemSeRegistra) {
    EXPECT_EQ(DesfazerTEFSemTerceiraPerna(pasta), 0);
    Resposta(QStringLiteral("01.tef"), QStringLiteral("ADM"), true, false, 1, QStringLiteral("100"));
    Resposta(QStringLiteral("02.tef"), QStringLiteral("CRT"), true, true, 2, QStringLiteral("200"));
    Resposta(QStringLiteral("03.tef"), QStringLiteral("CRT"), false, false, 3, QStringLiteral("300"));
    EXPECT_EQ(DesfazerTEFSemTerceiraPerna(pasta), 0);
    EXPECT_TRUE(Chamadas().isEmpty());
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("TEF")).isEmpty());
    EXPECT_EQ(Arquivos().size(), 3);
}

// Two unconfirmed payments, the network refusing the second undo: the
// answers are walked from the last, the first is undone and its file goes,
// the refused one stays for the terminal's own treatment.
TEST_F(DesfazimentoTef, SegundoDesfazimentoRecusadoFicaParaOTerminal) {
    Roteiro("init=0\nconfirmacao=-1,0\n");
    Resposta(QStringLiteral("01.tef"), QStringLiteral("CRT"), true, false, 9000000000123LL, QStringLiteral("111"));
    Resposta(QStringLiteral("02.tef"), QStringLiteral("CRT"), true, false, 2, QStringLiteral("222"));
    EXPECT_EQ(DesfazerTEFSemTerceiraPerna(pasta), 1);
    EXPECT_EQ(Chamadas(), (QStringList{QStringLiteral("init ") + pasta, QStringLiteral("conf 536881 2 REF222 222 LOJA1 REDEX"),
                                       QStringLiteral("conf 536881 9000000000123 REF111 111 LOJA1 REDEX"), QStringLiteral("end")}));
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("02.tef")});
    const QStringList log = LinhasDoLog(QStringLiteral("TEF"));
    EXPECT_EQ(log.filter(QStringLiteral("PW_iConfirmation devolveu -1 -- rede REDEX NSU 222")).size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("PWCNF_REV_PWR_AUT enviado -- rede REDEX NSU 111 req 9000000000123")).size(), 1);
}

// A library already initialised elsewhere (-2494) is used, and its end is
// not ours to call; any other refusal stops before undoing anything.
TEST_F(DesfazimentoTef, InicioJaFeitoUsaSemEncerrarERecusaParaTudo) {
    Resposta(QStringLiteral("01.tef"), QStringLiteral("CRT"), true, false, 5, QStringLiteral("555"));
    Roteiro("init=-2494\nconfirmacao=0\n");
    EXPECT_EQ(DesfazerTEFSemTerceiraPerna(pasta), 1);
    EXPECT_EQ(Chamadas(), (QStringList{QStringLiteral("init ") + pasta, QStringLiteral("conf 536881 5 REF555 555 LOJA1 REDEX")}));
    Resposta(QStringLiteral("02.tef"), QStringLiteral("CRT"), true, false, 6, QStringLiteral("666"));
    QFile::remove(registro);
    Roteiro("init=-1\n");
    EXPECT_EQ(DesfazerTEFSemTerceiraPerna(pasta), 0);
    EXPECT_EQ(Chamadas(), QStringList{QStringLiteral("init ") + pasta});
    EXPECT_EQ(LinhasDoLog(QStringLiteral("TEF")).filter(QStringLiteral("PW_iInit devolveu -1")).size(), 1);
}

// PathPGWebLib naming a missing file falls back to the library's own name;
// when that does not load either, the terminal's own start handles it.
TEST_F(DesfazimentoTef, BibliotecaAusenteFicaParaOTerminal) {
    qputenv("PathPGWebLib", NaPasta(QStringLiteral("nao-existe.so")).toLocal8Bit());
    EXPECT_EQ(CaminhoDaPGWebLib(), QStringLiteral("libPGWebLib.so"));
    Resposta(QStringLiteral("01.tef"), QStringLiteral("CRT"), true, false, 5, QStringLiteral("555"));
    EXPECT_EQ(DesfazerTEFSemTerceiraPerna(pasta), 0);
    EXPECT_EQ(Arquivos().size(), 1);
    EXPECT_EQ(LinhasDoLog(QStringLiteral("TEF")).filter(QStringLiteral("PGWebLib nao carregou (libPGWebLib.so)")).size(), 1);
}
