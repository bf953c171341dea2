// The SAT console's work against the simulated device: coupons the device
// never took sent again (payments as the device checks them, the run that
// stops at the first refusal, a write of its own, one sender per coupon),
// the cancellation within 30 minutes on the settable clock with the sale
// undone, and the month's package for the accountant (zip read by unzip,
// mail to a local SMTP sink).
#include "checkout/ConsoleSat.h"
#include "support/AutorizacaoDeTeste.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "checkout/LojaSATDeTeste.h"
#include "checkout/telas/FrmSat.h"
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "fiscal/nfce/telas/FrmNFCe.h"
#include "fiscal/nfce/telas/RegistroNFCe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Transacao.h"
#include "sim/smtp/SmtpSimulado.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class ConsoleSat : public TesteComDados {
protected:
    TAutorizacao Aprovacao(TAcaoSupervisionada acao) {
        return AutorizacaoDeTeste(dados->Conexao, [this](const QString& sql) { Sql(sql); }, 90, acao);
    }
    void SetUp() override {
        TesteComDados::SetUp();
        ASSERT_TRUE(dispositivo.isValid());
        qputenv("SAT_SIMULADO", dispositivo.path().toLocal8Bit());
        pastaAnterior = PastaDoPrograma::Caminho();
        PastaDoPrograma::Definir(programa.path());
        SemearLojaSAT([this](const QString& s) { Sql(s); }, QStringLiteral(SAT_SIMULADO_BIBLIOTECA));
        dados->TerminalCaixa = true;
        dados->idCaixa = 7;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            // Unscripted questions are answered "Sim".
            return TRespostaDialogo{respostas.isEmpty() ? 1 : respostas.takeFirst(), QString()};
        });
        sat = std::make_unique<TDMSat>(*dados);
        console = std::make_unique<TConsoleSat>(*dados, *sat);
        console->Imprimir = [this](const QStringList& linhas) { impressos << linhas.join('\n'); };
    }
    void TearDown() override {
        console.reset();
        sat.reset();
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        PastaDoPrograma::Definir(pastaAnterior);
        qunsetenv("SAT_SIMULADO");
        TesteComDados::TearDown();
    }
    void Dispositivo(const QString& chave, const QString& valor) { DefinirNoDispositivoSAT(dispositivo.path(), chave, valor); }
    QString Arquivo(const QString& nome) { return ArquivoDoDispositivoSAT(dispositivo.path(), nome); }
    int VendasNoDispositivo() { return VendasNoDispositivoSAT(dispositivo.path()); }
    // A sale whose coupon the till recorded while the device was blocked:
    // its record stays 'O' with its items, waiting for the console.
    int CupomPendente(int venda, const QList<QPair<QString, QString>>& linhas, const QString& dinheiro) {
        VendaSAT([this](const QString& s) { Sql(s); }, venda, linhas, dinheiro);
        Dispositivo("status", "04000|SAT bloqueado pelo contribuinte");
        TPedidoNFCeNoFechamento pedido;
        pedido.Venda = venda;
        EXPECT_THROW(TEmissaoNFCeDoPrograma().Emitir(*dados, pedido), std::exception);
        Dispositivo("status", {});
        dialogos.clear();
        return Texto(QStringLiteral("select CODIGO from NFCE_MASTER where FK_VENDA = %1").arg(venda)).toInt();
    }
    // F4 on a coupon the device issues and the database does not take: the
    // text the operator was told.
    QString ErroDoEnvio(int nota) {
        try {
            console->TransmitirCupom(nota);
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    // The n-th coupon kept on disk for the row, and its text.
    QString Retido(int nota, int n = 1) {
        return QDir(programa.path())
            .filePath(n == 1 ? QStringLiteral("CFe/Retidos/cupom_%1.xml").arg(nota)
                             : QStringLiteral("CFe/Retidos/cupom_%1_%2.xml").arg(nota).arg(n));
    }
    QString Conteudo(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString Cupom(int nota, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFCE_MASTER where CODIGO = %2").arg(expr).arg(nota));
    }
    // An accepted coupon emitted at the clock's `emissao`.
    int CupomAceito(int venda, const QDateTime& emissao) {
        const int nota = CupomPendente(venda, {{"D", "10"}}, "10");
        EXPECT_TRUE(console->TransmitirCupom(nota)) << dialogos.join('\n').toStdString();
        Sql(QStringLiteral("update NFCE_MASTER set DATA_EMISSAO = '%1', HORA_EMISSAO = '%2' where CODIGO = %3")
                .arg(emissao.date().toString(Qt::ISODate), emissao.time().toString("HH:mm:ss"))
                .arg(nota));
        return nota;
    }

    QTemporaryDir dispositivo, programa;
    QString pastaAnterior;
    QStringList dialogos, impressos;
    QList<int> respostas;
    std::unique_ptr<TDMSat> sat;
    std::unique_ptr<TConsoleSat> console;
};
}  // namespace

// A cash sale of 50,00 with 100,00 handed over goes out with one cash group
// of the money received, numbered by the device under the record's register;
// the record takes the device's number, key and time, with no protocol.
TEST_F(ConsoleSat, CupomEmContingenciaEnviadoComODinheiroRecebido) {
    const int nota = CupomPendente(601, {{"D", "50"}}, "100");
    Sql(QStringLiteral("update VENDAS_MASTER set SUBTOTAL = 50, TOTAL = 50 where CODIGO = 601"));
    Sql(QStringLiteral("update VENDAS_DETALHE set QTD = 10, VALOR_ITEM = 50, TOTAL = 50 where FKVENDA = 601"));
    Sql(QStringLiteral("update NFCE_DETALHE set QTD = 10, VALOR_ITEM = 50, TOTAL = 50 where FKVENDA = %1").arg(nota));
    Sql(QStringLiteral("update NFCE_MASTER set SUBTOTAL = 50, TOTAL = 50, FK_CAIXA = 12 where CODIGO = %1").arg(nota));
    ASSERT_EQ(Cupom(nota, "SITUACAO"), "O");
    ASSERT_TRUE(console->TransmitirCupom(nota)) << dialogos.join('\n').toStdString();
    const QString entrada = Arquivo("ultima_venda.xml");
    EXPECT_EQ(entrada.count("<MP>"), 1) << entrada.toStdString();
    EXPECT_TRUE(entrada.contains("<cMP>01</cMP>")) << entrada.toStdString();
    EXPECT_TRUE(entrada.contains("<vMP>100.00</vMP>")) << entrada.toStdString();
    EXPECT_TRUE(entrada.contains("<numeroCaixa>012</numeroCaixa>")) << entrada.toStdString();
    EXPECT_EQ(Cupom(nota, "SITUACAO || FLAG || ABERTO"), "TNN");
    EXPECT_EQ(Cupom(nota, "SAT_NUMERO_CFE"), "1");
    EXPECT_EQ(Cupom(nota, "SAT_NUMERO_SERIE"), "900004019");
    EXPECT_EQ(Cupom(nota, "char_length(CHAVE)"), "44");
    EXPECT_EQ(Cupom(nota, "coalesce(PROTOCOLO, '')"), "");
    EXPECT_TRUE(Cupom(nota, "XML").contains("<CFe"));
    EXPECT_EQ(VendasNoDispositivo(), 1);
}

// The device issues the coupon but the database refuses its write: what the
// device issued is kept in "CFe/Retidos/cupom_<code>.xml", the user is told
// where, and the coupon's row stays as it was.
TEST_F(ConsoleSat, CupomEmitidoENaoGravadoFicaGuardadoNoDisco) {
    const int nota = CupomPendente(605, {{"D", "10"}}, "10");
    Sql("CREATE EXCEPTION EX_TESTE_CFE_RECUSADO 'gravacao do cupom recusada'");
    Sql("CREATE TRIGGER TRG_TESTE_CFE_RECUSADO FOR NFCE_MASTER ACTIVE BEFORE UPDATE AS BEGIN IF (NEW.SITUACAO = 'T') THEN "
        "EXCEPTION EX_TESTE_CFE_RECUSADO; END");
    const QString erro = ErroDoEnvio(nota);
    EXPECT_EQ(VendasNoDispositivo(), 1) << "o SAT emitiu";
    const QString arquivo = Retido(nota), xml = Conteudo(arquivo);
    EXPECT_TRUE(xml.contains("<CFe")) << xml.toStdString();
    EXPECT_TRUE(erro.contains(arquivo)) << erro.toStdString();
    // The database's own text goes to the log, not to the operator.
    EXPECT_FALSE(erro.contains("EX_TESTE_CFE_RECUSADO") || erro.contains("trigger", Qt::CaseInsensitive)) << erro.toStdString();
    EXPECT_EQ(Cupom(nota, "SITUACAO || coalesce(CHAVE, '-')"), "O-");
    // Sent again, once its reservation ran out, and refused again: the first
    // coupon kept stays as it was.
    Sql(QStringLiteral("update NFCE_MASTER set ULTIMA_TENTATIVA = dateadd(-2 minute to current_timestamp) where CODIGO = %1").arg(nota));
    EXPECT_FALSE(ErroDoEnvio(nota).isEmpty());
    EXPECT_EQ(VendasNoDispositivo(), 2);
    EXPECT_EQ(Conteudo(arquivo), xml);
    EXPECT_TRUE(Conteudo(Retido(nota, 2)).contains("<CFe"));
}

// Another computer settles the coupon while this device issues it: the
// coupon issued here is kept on disk and the operator told, never dropped.
TEST_F(ConsoleSat, CupomResolvidoPorOutroNoMeioGuardaOEmitido) {
    const int nota = CupomPendente(606, {{"D", "10"}}, "10");
    // The other console stores its coupon right after this one reserved the row.
    Sql("CREATE TRIGGER TRG_TESTE_CFE_OUTRO FOR NFCE_MASTER ACTIVE BEFORE UPDATE AS BEGIN IF (OLD.SITUACAO = 'O' AND "
        "NEW.SITUACAO = 'O' AND NEW.ULTIMA_TENTATIVA IS DISTINCT FROM OLD.ULTIMA_TENTATIVA) THEN NEW.SITUACAO = 'T'; END");
    const QString erro = ErroDoEnvio(nota);
    EXPECT_EQ(VendasNoDispositivo(), 1) << "o SAT emitiu";
    EXPECT_TRUE(Conteudo(Retido(nota)).contains("<CFe"));
    EXPECT_TRUE(erro.contains(Retido(nota))) << erro.toStdString();
}

// Only coupons the device never took are sent; a coupon without items is
// not sent either. Nothing reaches the device.
TEST_F(ConsoleSat, SoGravadoOuContingenciaComItensVai) {
    const int aceito = CupomAceito(610, Relogio::Agora());
    const int semItens = CupomPendente(611, {{"D", "10"}}, "10");
    Sql(QStringLiteral("delete from NFCE_DETALHE where FKVENDA = %1").arg(semItens));
    const int antes = VendasNoDispositivo();
    const struct {
        int nota;
        const char* aviso;
    } casos[] = {{aceito, "Só é possivel enviar os documentos gravados ou em contingência!"},
                 {semItens, "Não Existe Produto Cadastrado Para Venda!"}};
    for (const auto& c : casos) {
        dialogos.clear();
        EXPECT_FALSE(console->TransmitirCupom(c.nota));
        EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8(c.aviso))) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(VendasNoDispositivo(), antes);
    EXPECT_EQ(Cupom(semItens, "SITUACAO"), "O");
}

// F3 on three coupons, the second refused by the device (a PIX the coupon
// carries no group for leaves its total unpaid): the first is sent and
// committed, the run stops with the device's message, the third is untried.
TEST_F(ConsoleSat, EnviarTodosParaNaPrimeiraRecusa) {
    const int primeiro = CupomPendente(620, {{"D", "10"}}, "10");
    const int segundo = CupomPendente(621, {{"P", "10"}}, "0");
    const int terceiro = CupomPendente(622, {{"D", "10"}}, "10");
    try {
        console->TransmitirTodos({primeiro, segundo, terceiro});
        FAIL() << "o SAT devia recusar o segundo";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("1999 - Erro de validacao do conteudo")) << e.what();
    }
    EXPECT_EQ(Cupom(primeiro, "SITUACAO"), "T");
    EXPECT_EQ(Cupom(segundo, "SITUACAO"), "O");
    EXPECT_EQ(Cupom(terceiro, "SITUACAO"), "O");
    EXPECT_EQ(VendasNoDispositivo(), 1);
    // The refused coupon may be sent again at once, once its sale is mended.
    Sql("update VENDAS_FPG set ID_FORMA = 1, TIPO = 'D' where VENDAS_MASTER = 621");
    Sql("update VENDAS_MASTER set DINHEIRO = 10 where CODIGO = 621");
    EXPECT_TRUE(console->TransmitirCupom(segundo)) << dialogos.join('\n').toStdString();
}

// The console writes its coupon in a transaction of its own: work another
// part of the program left pending on the shared transaction is neither
// committed with it nor lost by it.
TEST_F(ConsoleSat, EnvioNaoGravaOTrabalhoPendenteDosOutros) {
    const int nota = CupomPendente(630, {{"D", "10"}}, "10");
    if (!dados->Transacao.Ativa()) dados->Transacao.Iniciar();
    TConsulta pendente(dados->Conexao, QStringLiteral("update PRODUTO set DESCRICAO = 'ALTERADO SEM GRAVAR' where CODIGO = 1"),
                       &dados->Transacao);
    pendente.Executar();
    ASSERT_TRUE(console->TransmitirCupom(nota)) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Cupom(nota, "SITUACAO"), "T");
    ASSERT_TRUE(dados->Transacao.Ativa());
    dados->Transacao.Rollback();
    EXPECT_EQ(Texto("select DESCRICAO from PRODUTO where CODIGO = 1"), "REFRIGERANTE LATA");
    EXPECT_EQ(Cupom(nota, "SITUACAO"), "T");
}

// A coupon another computer is sending (its reservation taken within the
// minute) is not handed to the device a second time.
TEST_F(ConsoleSat, CupomReservadoPorOutroNaoVai) {
    const int nota = CupomPendente(640, {{"D", "10"}}, "10");
    auto outro = banco->Conectar();
    ASSERT_TRUE(TServiceNFCe(*outro, nullptr, 1).ReservarParaEnvio(nota, false));
    EXPECT_FALSE(console->TransmitirCupom(nota));
    EXPECT_TRUE(dialogos.join('\n').contains("sendo enviado agora por outro computador")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(VendasNoDispositivo(), 0);
    EXPECT_EQ(Cupom(nota, "SITUACAO"), "O");
}

// Within 30 minutes a non-supervisor's cancellation, approved by a
// supervisor, is taken by the device (7000): the coupon turns 'C' with its
// cancellation XML, the sale is undone and the cancellation extract printed.
TEST_F(ConsoleSat, CanceladoNoPrazoDesfazAVenda) {
    const QDateTime emissao(QDate(2026, 3, 10), QTime(10, 0));
    Relogio::Congelar(emissao.addSecs(29 * 60));
    const int nota = CupomAceito(650, emissao);
    const QString estoque = Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1");
    dados->eSupervisor = false;
    QStringList pedidos;
    // Without a supervisor's approval for this cancellation (none, or one
    // given for another action) the device is never called.
    EXPECT_FALSE(console->CancelarCupom(nota, {}));
    EXPECT_FALSE(console->CancelarCupom(nota, [&](TAcaoSupervisionada, const QString&) { return Aprovacao(TAcaoSupervisionada::Sangria); }));
    EXPECT_EQ(Cupom(nota, "SITUACAO"), "T");
    EXPECT_TRUE(Arquivo("cancelamentos.txt").isEmpty());
    ASSERT_TRUE(console->CancelarCupom(nota, [&](TAcaoSupervisionada acao, const QString& motivo) {
        pedidos << motivo;
        return Aprovacao(acao);
    })) << dialogos.join('\n').toStdString();
    EXPECT_EQ(pedidos, QStringList{QString::fromUtf8("Cancelar um cupom fiscal já emitido.")});
    EXPECT_TRUE(LinhasDoLog("Fiscal").filter("cancelamento do CF-e autorizado").join('|').contains("supervisor 90"))
        << LinhasDoLog("Fiscal").join('\n').toStdString();
    EXPECT_EQ(Cupom(nota, "SITUACAO || FLAG"), "CN");
    EXPECT_TRUE(Cupom(nota, "XML_CANCELAMENTO").contains("CFeCanc"));
    EXPECT_TRUE(Arquivo("cancelamentos.txt").contains(Cupom(nota, "CHAVE")));
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1"), QString::number(estoque.toInt() + 2));
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].contains("CANCELAMENTO"));
    EXPECT_TRUE(dialogos.join('\n').contains("Cancelamento realizado com sucesso!")) << dialogos.join('\n').toStdString();
    // A cancelled coupon is final; F5 reprints its cancellation extract.
    EXPECT_THROW(console->CancelarCupom(nota, {}), std::exception);
    EXPECT_TRUE(console->ReimprimirExtrato(nota));
    EXPECT_TRUE(impressos.last().contains("CANCELAMENTO"));
}

// Past 30 minutes, before the questions or after a supervisor who took two
// minutes, the console warns and the device is never called.
TEST_F(ConsoleSat, ForaDoPrazoNaoChamaOSAT) {
    const QDateTime emissao(QDate(2026, 3, 10), QTime(10, 0));
    const struct {
        const char* nome;
        int minutos;
        int demoraDoSupervisor;
        const char* texto;
    } casos[] = {{"31 minutos", 31, 0, "há 31 minutos"}, {"29 minutos e supervisor lento", 29, 2, "há 31 minutos"}};
    int venda = 660;
    for (const auto& c : casos) {
        Relogio::Congelar(emissao.addSecs(c.minutos * 60));
        const int nota = CupomAceito(++venda, emissao);
        dados->eSupervisor = false;
        dialogos.clear();
        EXPECT_FALSE(console->CancelarCupom(nota, [&](TAcaoSupervisionada acao, const QString&) {
            const TAutorizacao a = Aprovacao(acao);
            Relogio::Avancar(c.demoraDoSupervisor * 60 * 1000);
            return a;
        })) << c.nome;
        EXPECT_TRUE(dialogos.join('\n').contains("Fora do prazo do SAT")) << c.nome;
        EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8(c.texto))) << c.nome << dialogos.join('\n').toStdString();
        EXPECT_TRUE(Arquivo("cancelamentos.txt").isEmpty()) << c.nome;
        EXPECT_EQ(Cupom(nota, "SITUACAO"), "T") << c.nome;
    }
}

// A supervisor is not asked for another's approval.
TEST_F(ConsoleSat, SupervisorCancelaSemPedirAprovacao) {
    const QDateTime emissao(QDate(2026, 3, 10), QTime(10, 0));
    Relogio::Congelar(emissao.addSecs(5 * 60));
    const int nota = CupomAceito(670, emissao);
    dados->eSupervisor = true;
    bool perguntou = false;
    EXPECT_TRUE(console->CancelarCupom(nota, [&](TAcaoSupervisionada, const QString&) {
        perguntou = true;
        return TAutorizacao();
    }));
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(Cupom(nota, "SITUACAO"), "C");
}

// March with two accepted coupons and one cancelled: one file per key (the
// cancelled one holding its cancellation), the list PDF beside them, and the
// month's zip holding the three XML files only; mailed to the accountant.
TEST_F(ConsoleSat, FechamentoDoMesSoComOsXmlDosCupons) {
    TSmtpSimulado sink;
    Sql(QStringLiteral("update VENDAS_PARAMETROS set EMAILHOST = '127.0.0.1', EMAILPORTA = '%1', EMAILUSER = 'loja@teste.com.br', "
                       "EMAILSSL = 'N', EMAILTLS = 'N' where EMPRESA = 1").arg(sink.Porta()));
    {
        auto con = banco->Conectar();
        TConsulta q(*con, "update VENDAS_PARAMETROS set EMAILSENHA = :S where EMPRESA = 1");
        q.Param("S").ComoTexto(ProtegerSegredo("senha-smtp"));
        q.Executar();
        q.Conexao().Transacao().Commit();
    }
    const QDateTime emissao(QDate(2025, 3, 10), QTime(10, 0));
    Relogio::Congelar(emissao.addSecs(60));
    const int a = CupomAceito(680, emissao), b = CupomAceito(681, emissao.addSecs(30)), c = CupomAceito(682, emissao.addSecs(60));
    dados->eSupervisor = true;
    ASSERT_TRUE(console->CancelarCupom(c, {}));
    Sql(QStringLiteral("update NFCE_MASTER set DATA_EMISSAO = '2025-03-20' where CODIGO in (%1, %2, %3)").arg(a).arg(b).arg(c));

    const QDate inicio(2025, 3, 1), fim(2025, 3, 31);
    const FechamentoMesSat::TPastasMes p = FechamentoMesSat::Gerar(*dados, inicio, fim);
    EXPECT_EQ(p.zip, programa.filePath("CFe/Remessa/11222333000181/202503.zip"));
    EXPECT_TRUE(QFile::exists(QDir(p.mes).filePath("Lista SAT.pdf")));
    QStringList esperados;
    for (int n : {a, b, c}) esperados << Cupom(n, "CHAVE") + ".xml";
    esperados.sort();
    QStringList naPasta = QDir(p.mes).entryList({"*.xml"}, QDir::Files, QDir::Name);
    EXPECT_EQ(naPasta, esperados);
    QFile cancelado(QDir(p.mes).filePath(Cupom(c, "CHAVE") + ".xml"));
    ASSERT_TRUE(cancelado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cancelado.readAll().contains("CFeCanc"));
    QProcess unzip;
    unzip.start("unzip", {"-Z1", p.zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    QStringList noZip = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    noZip.sort();
    EXPECT_EQ(noZip, esperados);
    QProcess teste;
    teste.start("unzip", {"-t", p.zip});
    ASSERT_TRUE(teste.waitForFinished(30000));
    EXPECT_EQ(teste.exitCode(), 0);

    const TResultadoEmail e = FechamentoMesSat::EnviarEmailContador(*dados, "Contador@Escritorio.com.br", inicio, p);
    EXPECT_EQ(e.situacao, TResultadoEmail::Situacao::Enviado) << e.texto.toStdString();
    ASSERT_EQ(sink.Mensagens().size(), 1);
    EXPECT_EQ(sink.Mensagens()[0].para, QStringList{"contador@escritorio.com.br"});
    EXPECT_EQ(sink.Mensagens()[0].Assunto(), "XML SAT REF.202503");
    EXPECT_TRUE(sink.Mensagens()[0].dados.contains("202503.zip"));
    EXPECT_TRUE(sink.Mensagens()[0].dados.contains("Lista SAT.pdf"));
}

// The month is refused, nothing written, for a period across months and
// while a coupon of the company's month is still unsent.
TEST_F(ConsoleSat, FechamentoRecusadoSemGravarNada) {
    const int pendente = CupomPendente(690, {{"D", "10"}}, "10");
    Sql(QStringLiteral("update NFCE_MASTER set DATA_EMISSAO = '2025-03-12' where CODIGO = %1").arg(pendente));
    const struct {
        QDate inicio, fim;
        const char* recusa;
    } casos[] = {{{2025, 3, 15}, {2025, 4, 2}, "Período Inválido"},
                 {{2025, 1, 1}, {2024, 2, 1}, "Período Inválido"},
                 {{2025, 3, 1}, {2025, 3, 31}, "Existem SATs não enviados!"}};
    for (const auto& c : casos) {
        try {
            FechamentoMesSat::Gerar(*dados, c.inicio, c.fim);
            ADD_FAILURE() << c.recusa;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.recusa))) << e.what();
        }
    }
    EXPECT_FALSE(QDir(programa.filePath("CFe/Remessa")).exists());
    // Another company's unsent coupon does not hold this company's month.
    Sql(QStringLiteral("update NFCE_MASTER set FKEMPRESA = 2 where CODIGO = %1").arg(pendente));
    EXPECT_TRUE(FechamentoMesSat::ConferirPendentes(*dados, {2025, 3, 1}, {2025, 3, 31}).isEmpty());
}

// ---------------------------------------------------------------- the window
namespace {
class TelaSat : public ConsoleSat {
protected:
    void SetUp() override {
        ConsoleSat::SetUp();
        RegistrarTelasNFCe(registro);
        RegistrarConsoleSat();
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        DefinirConsoleSat({});
        ConsoleSat::TearDown();
    }
    QWidget* AbrirPeloMenu() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnNFCe);
        return t ? t->fabrica(TContextoTela{*dados, QStringLiteral("MnNFCe"), nullptr}) : nullptr;
    }
    void Abrir() {
        tela.reset(qobject_cast<TfrmSat*>(AbrirPeloMenu()));
        ASSERT_TRUE(tela);
        tela->Autorizar = [this](TAcaoSupervisionada acao, const QString&) { return Aprovacao(acao); };
        tela->Console().Imprimir = [this](const QStringList& linhas) { impressos << linhas.join('\n'); };
        tela->resize(1366, 768);
        tela->show();
    }
    QString Numeros() const {
        QStringList r;
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l) r << tela->Modelo()->Valor(l, 2).toString();
        return r.join(',');
    }
    TRegistroShell registro;
    std::unique_ptr<TfrmSat> tela;
};
}  // namespace

// Fiscal > NFC-e opens the SAT console for a SAT company and the NFC-e panel
// for any other.
TEST_F(TelaSat, MenuAbreOConsoleSoNaEmpresaSAT) {
    std::unique_ptr<QWidget> w(AbrirPeloMenu());
    EXPECT_TRUE(qobject_cast<TfrmSat*>(w.get()));
    Sql("update VENDAS_PARAMETROS set TIPO_APLICATIVO = 'N'");
    w.reset(AbrirPeloMenu());
    EXPECT_TRUE(qobject_cast<TfrmNFCe*>(w.get()));
}

// Through the window: the coupon left in contingency is sent with F4 from its
// tab, shows under "Transmitidos" once the list is filtered again (highest SAT
// number first, the cursor on the last row), and F2 cancels the last one.
TEST_F(TelaSat, ContingenciaEnviadaPeloF4ECanceladaPeloF2) {
    const QDateTime agora(QDate(2026, 12, 20), QTime(10, 0));
    Relogio::Congelar(agora);
    const int aceito = CupomAceito(700, agora);
    const int pendente = CupomPendente(701, {{"D", "10"}}, "10");
    Sql(QStringLiteral("update NFCE_MASTER set DATA_EMISSAO = '2026-12-20', HORA_EMISSAO = '10:00:00' where CODIGO = %1").arg(pendente));
    Abrir();
    EXPECT_EQ(Numeros(), "1");
    tela->abasSituacao->SetIndice(2);
    emit tela->abasSituacao->OnTrocar();
    ASSERT_EQ(tela->Modelo()->rowCount(), 1);
    EXPECT_EQ(tela->CodigoAtual(), pendente);
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(Cupom(pendente, "SITUACAO"), "T") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(tela->Modelo()->rowCount(), 1);   // not refreshed until asked
    // The device stamps its own clock; the coupon is dated on the test's.
    Sql(QStringLiteral("update NFCE_MASTER set DATA_EMISSAO = '2026-12-20', HORA_EMISSAO = '10:00:00' where CODIGO = %1").arg(pendente));
    QTest::mouseClick(tela->findChild<TBotaoBS*>("btFiltrar"), Qt::LeftButton);
    EXPECT_EQ(tela->Modelo()->rowCount(), 0);
    tela->abasSituacao->SetIndice(0);
    emit tela->abasSituacao->OnTrocar();
    EXPECT_EQ(Numeros(), "2,1");
    EXPECT_EQ(tela->CodigoAtual(), aceito);
    tela->grade->setCurrentIndex(tela->Modelo()->index(0, 1));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(Cupom(pendente, "SITUACAO"), "C") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(impressos.size(), 1);
}

// Without the right to edit, F2, F3 and F4 are hidden and their keys do nothing.
TEST_F(TelaSat, SemDireitoDeEditarNadaSeEnvia) {
    const int pendente = CupomPendente(710, {{"D", "10"}}, "10");
    dados->eSupervisor = false;
    Abrir();
    EXPECT_FALSE(tela->btTransmitir->isVisible());
    EXPECT_FALSE(tela->btTodos->isVisible());
    EXPECT_FALSE(tela->btCancelar->isVisible());
    tela->abasSituacao->SetIndice(2);
    emit tela->abasSituacao->OnTrocar();
    QTest::keyClick(tela.get(), Qt::Key_F4);
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(VendasNoDispositivo(), 0);
    EXPECT_EQ(Cupom(pendente, "SITUACAO"), "O");
}
