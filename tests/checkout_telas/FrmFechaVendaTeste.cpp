// The payment screen through the real windows: opened by the till's finish
// key as the program registers it at start-up, paid with the keys, and
// closed by its outcome.
#include "app/Subsistemas.h"
#include "checkout/EmissaoNFCeNoFechamento.h"
#include "core/data/Segredos.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/sefaz/SefazSimulada.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/PixEstatico.h"
#include "checkout/telas/FrmAguardarGeracaoPix.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "checkout/NFeNoFechamento.h"
#include "checkout/telas/RevisaoNFeDoPrograma.h"
#include "sim/psp/PspNaLoja.h"
#include "sim/supertef/SuperTEFSimulado.h"
#include "checkout/SuperTEF.h"
#include "platform/base/Relogio.h"
#include "checkout/telas/FrmCRParcela.h"
#include "checkout/telas/FrmEstoque_FI_Insuficiente.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "checkout/telas/PedidoDoPrograma.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/watch/SentinelaConexao.h"
#include "ui/kit/Espera.h"
#include "support/LojaNoServidor.h"
#include "support/QuandoAparecer.h"
#include "support/DiscoPequeno.h"
#include "checkout/telas/FrmSuprimento_Sangria.h"
#include "ui/kit/Campos.h"
#include "pos/telas/CartaoFormaPgto.h"
#include "pos/telas/CartoesMesas.h"
#include "pos/telas/DialogosTef.h"
#include "pos/DesfazimentoTef.h"
#include "pos/ServicosPDV.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/PastaDoPrograma.h"
#include "sim/tef/TerminalTefSimulado.h"
#include "ui/kit/Botao.h"
#include "pos_telas/BaseTelaPDV.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Painel.h"
#include "ui/reports/RelatorioHtml.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <csignal>
#include <utility>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QStackedWidget>
#include <functional>

namespace {
// The payment's wait windows showing now.
QStringList EsperasVisiveis() {
    QStringList r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmStatus*>(w); s && s->isVisible()) r << s->Mensagem();
    return r;
}

class TelaPagamento : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        Sql("update EMPRESA set LANCAR_CARTAO_CR = 'S', ID_PLANO_VENDA = 5, ID_PLANO_TAXA_CARTAO = 6, ID_CAIXA_GERAL = 9, UF = "
            "'PA', HABILITA_DESCONTO_PDV = 'S', CAIXA_RAPIDO = 'S' where CODIGO = 1");
        Sql("update VENDAS_PARAMETROS set VENDEDOR_PADRAO = 4 where EMPRESA = 1");
        Sql("update VENDAS_TERMINAIS set EXIBE_F6 = 'S' where NOME = 'CAIXA-01'");
        Sql("insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')");
        Sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
            "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 1, 'FISICA', '', '', "
            "'CONSUMIDOR FINAL', 'CONSUMIDOR FINAL', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', "
            "'2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)");
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (1, 'DINHEIRO', 'D', 'X', "
            "'S', 'D')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO, PARCELAS, INTERVALO, TAXA) values "
            "(2, 'CARTAO CREDITO', 'C', 'R', 'S', 'C', 1, 30, 2)");
        RegistrarSubsistemas(registro);
    }
    void TearDown() override {
        DefinirCartoesNoFechamento({});
        if (sefaz) {
            DefinirEmissaoNFCeNoFechamento({});
            EnderecosSefaz::DefinirBaseDeTeste({});
            sefaz.reset();
        }
        if (!impressora.isEmpty()) QFile::remove(impressora);
        TesteTelaPDV::TearDown();
    }
    // A shop in SP whose F4 emits the NFC-e against the simulated authority:
    // products with fiscal stock, the program's emission trusting the
    // authority's CA, the DANFCe to a file printer.
    void PrepararNFCe() {
        Sql("update EMPRESA set CNPJ = '11.222.333/0001-81', IE = '110.042.490.114', RAZAO = 'LOJA DE TESTE LTDA', ENDERECO = "
            "'RUA DAS FLORES', NUMERO = '100', BAIRRO = 'CENTRO', ID_CIDADE = '3550308', CIDADE = 'SAO PAULO', UF = 'SP', ID_UF = "
            "'35', CEP = '01001000', CRT = 3, EXIBE_ESTOQUE_FISCAL = 'S' where CODIGO = 1");
        Sql("update PRODUTO set NCM = '09012100', CFOP = '5102', CSTICMS = '000', CSTS = '01', ALIQ_ICM = 18, ALIQ_PIS = 1.65, "
            "ALIQ_COF = 7.6, QTD_FISCAL = 50 where CODIGO in (10, 11, 12)");
        Sql(QStringLiteral("update VENDAS_PARAMETROS set AMBIENTE = 1, VERSAODF = 4, UF = 'SP', IDTOKEN = '000001', TOKEN = '%1', "
                           "SENHACERTIFICADO = '%2', PATHSCHEMAS = '%3' where EMPRESA = 1")
                .arg(ProtegerSegredo("0123456789ABCDEF0123456789ABCDEF0123"), ProtegerSegredo("pfx"), NotasDeTeste::PastaEsquemas()));
        impressora =
            QDir::temp().filePath(QStringLiteral("arerav-danfce-%1.prn").arg(QCoreApplication::applicationPid())).toLower();
        QFile(impressora).open(QIODevice::WriteOnly);
        Sql(QStringLiteral("update VENDAS_TERMINAIS set EXIBE_F4 = 'S', SERIE = '1', IMPRIME = 'N', TIPOIMPRESSORA = '2', "
                           "MODELO = 'ESCPOS', PORTA = '%1' where NOME = 'CAIXA-01'").arg(impressora));
        const QString certificados = NaPasta("Certificados");
        QDir().mkpath(certificados);
        CertificadosDeTeste::Gravar(certificados + "/loja.pfx",
                                    CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"));
        sefaz = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sefaz->Base());
        // The program's F4 emission (installed at start-up), trusting the simulated authority's CA.
        DefinirEmissaoNFCeNoFechamento(std::make_shared<TEmissaoNFCeDoPrograma>(certificados, sefaz->ArquivoCA()));
    }
    // The till with three items keyed: 5,00 + 12,90 + 4,50.
    void AbrirComTresItens() {
        if (!tela) Abrir();
        for (const char* barra : {"7891000100103", "7891000100110", "7891000100127"}) {
            Digitar(QString::fromLatin1(barra));
            Enter();
        }
        ASSERT_EQ(tela->Venda().Linhas(), 3);
    }
    // Presses the till's finish key and runs `passos` on the payment screen
    // once it is up; the screen is left by its own outcome or closed after.
    void PagarCom(std::function<void(TfrmFechaVenda*)> passos) {
        bool viu = false;
        const auto vigia = QuandoAparecer<TfrmFechaVenda>([&](TfrmFechaVenda* f) {
            viu = true;
            QApplication::setActiveWindow(f);
            QApplication::processEvents();
            passos(f);
            if (f->isVisible()) {
                f->FSairSemPerguntar = true;
                f->close();
            }
        });
        Tecla(Qt::Key_F7);
        PararDeEsperar(vigia);
        EXPECT_TRUE(viu) << "a tela de pagamento nao abriu";
    }
    // The till's database moved to a real server on loopback, as the program
    // starts: the error hook, then the data module's recovery in front of
    // the connection (connected first: the recovery gives up at once).
    TParametrosConexao NoServidor(TServidorFirebird& servidor) {
        dados->Conexao.Desconectar();
        const TParametrosConexao p = CopiaNoServidor(servidor, banco->Arquivo());
        dados->Conexao.Params = p;
        dados->Conexao.EsperaEntreTentativasMs = 20;
        InstalarGanchoErro();
        InstalarRecuperacaoESentinela(*dados);
        dados->Conexao.Conectar();
        dados->Ganchos.CriarRecuperacao(*dados);
        return p;
    }
    // No dialog carried the engine's English text.
    void SemOInglesDoBanco() const {
        for (const QString& d : dialogos)
            for (const char* ingles : {"Error reading data", "connection shutdown", "Unable to complete network", "unsuccessful",
                                       "Dynamic SQL"})
                EXPECT_FALSE(d.contains(QLatin1String(ingles), Qt::CaseInsensitive)) << d.toStdString();
    }
    static void Valor(TfrmFechaVenda* f, const QString& texto) { QTest::keyClicks(f->edtValorPgto, texto); }
    static void Tecla(TfrmFechaVenda* f, int tecla, QWidget* alvo = nullptr) {
        QTest::keyClick(alvo ? alvo : f->edtValorPgto, Qt::Key(tecla));
    }
    using TesteTelaPDV::Tecla;
    std::unique_ptr<TSefazSimulada> sefaz;
    QString impressora;
};
}

// The whole road of a counter sale through the real windows.
TEST_F(TelaPagamento, CaixaPagamentoEmDinheiroECartaoEF6FechaAVenda) {
    // The register starts closed: F2 opens it with its change fund.
    Sql("update CONTAS set SITUACAO = 'F', LOTE = 0, ID_USUARIO = null where CODIGO = 3");
    Sql("update EMPRESA set ID_PLANO_ABERTURA = 7 where CODIGO = 1");
    Abrir();
    bool abriu = false;
    const auto vigia = AbrirOCaixaQuandoPedir(QStringLiteral("100,00"), &abriu);
    Tecla(Qt::Key_F2);
    PararDeEsperar(vigia);
    EXPECT_TRUE(abriu) << "a abertura do caixa nao apareceu";
    ASSERT_EQ(Texto("select SITUACAO from CONTAS where CODIGO = 3"), "A");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    QString faixa, troco, titulo;
    PagarCom([&](TfrmFechaVenda* f) {
        EXPECT_EQ(f->FCabSub->text(),
                  QString::fromUtf8("Venda nº %1  ·  CONSUMIDOR FINAL  ·  F2 troca o cliente").arg(venda));
        EXPECT_EQ(f->edtValorPgto->text(), "22,40");
        // The bill split: three people on 22,40.
        ASSERT_TRUE(f->PnDivisao->isVisible());
        f->JvSpinEdit1->setValue(3);
        EXPECT_EQ(f->cxMaskEditPorPessoa->text(), "7,47");
        Valor(f, "10,00");
        Tecla(f, Qt::Key_C);  // the card's letter posts the typed value on it
        EXPECT_EQ(f->edtValorPgto->text(), "12,40");
        Valor(f, "20");
        Tecla(f, Qt::Key_D);
        faixa = f->FRotValor->text();
        troco = f->edtValorPgto->text();
        Tecla(f, Qt::Key_Return);  // the banner shows the change: Enter concludes
        titulo = f->windowTitle();
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        EXPECT_EQ(f->FLbTrocoValor->text(), "7,60");
        ASSERT_FALSE(f->FLbGaveta.isEmpty());
        EXPECT_EQ(f->FLbGaveta[0]->text(), "1 x  R$ 5");
        Tecla(f, Qt::Key_F6, f);
    });
    EXPECT_EQ(faixa, "TROCO");
    EXPECT_EQ(troco, "7,60");
    EXPECT_EQ(titulo, QString::fromUtf8("Tipo de Impressão"));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Confirmação / Finalizar esta venda sem emitir nota fiscal?"));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || FLAG_NFCE || '/' || TOTAL || '/' || TROCO from VENDAS_MASTER "
                                   "where CODIGO = %1").arg(venda)),
              "F/N/22.40/7.60");
    EXPECT_EQ(Texto(QStringLiteral("select list(ID_FORMA || ':' || VALOR || ':' || TROCO, ' ') from (select * from VENDAS_FPG "
                                   "where VENDAS_MASTER = %1 order by ID_FORMA)").arg(venda)),
              "1:20.00:7.6000 2:10.00:0.0000");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '/' || sum(ENTRADA) || '/' || min(ID_CONTA_CAIXA) from CONTAS_MOVIMENTO "
                                   "where FKVENDA = %1").arg(venda)),
              "1/22.40/3");
    // The register's lot: the opening fund and the sale.
    EXPECT_EQ(Texto("select list(coalesce(FKVENDA, 0) || ':' || ENTRADA, ' ') from (select * from CONTAS_MOVIMENTO order by "
                    "CODIGO)"),
              QStringLiteral("0:100.00 %1:22.40").arg(venda));
    EXPECT_EQ(Texto(QStringLiteral("select list(TIPO_MOVIMENTO || ':' || ENTRADA || ':' || SAIDA, ' ') from CAIXA where FKVENDA "
                                   "= %1").arg(venda)),
              "CC:10.00:0.00 TC:0.00:0.20");
    EXPECT_EQ(Texto("select list(cast(QTD_ATUAL as integer), ' ') from (select QTD_ATUAL from PRODUTO where CODIGO in (10, "
                    "11, 12) order by CODIGO)"),
              "99 99 99");
    EXPECT_NE(tela->Venda().Codigo(), venda) << "o caixa devia preparar a venda seguinte";
}

// Off a cash register the payment screen's F6 closes the sale as a pre-sale
// in its own write; the till, back from the screen, leaves that stamp alone
// (no second stamp, no second commit) and moves on to the next sale.
// A restaurant terminal: the table opened on the tables page, its order
// keyed, F7 and the real payment screen in cash; the sale is finished and the
// table is free again.
TEST_F(TelaPagamento, MesaFechadaPeloPagamentoFicaLivre) {
    // The kitchen tickets of the lines go to a file printer.
    impressora = QDir::temp().filePath(QStringLiteral("arerav-mesa-%1.prn").arg(QCoreApplication::applicationPid())).toLower();
    Sql(QStringLiteral("update VENDAS_TERMINAIS set PDV = 'N', RESTAURANTE = 'S', SEGUNDOS_ATUALIZA_MESAS = 0, TIPOIMPRESSORA = "
                       "'2', MODELO = 'TEXTO', COLUNAS = 40, PORTA = '%1' where NOME = 'CAIXA-01'")
            .arg(impressora));
    for (int m = 1; m <= 4; ++m)
        Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO, TOTAL, FK_EMPRESA) values (%1, 'MESA %1', 'L', 0, 1)")
                .arg(m));
    Abrir();
    ASSERT_TRUE(tela->pnRestaurante->isVisible());
    const QList<TMesa>& mesas = tela->DBCtrlGrid1->Mesas();
    int indice = -1;
    for (int i = 0; i < mesas.size(); ++i)
        if (mesas[i].Codigo == 3) indice = i;
    ASSERT_GE(indice, 0);
    const QRect r = tela->DBCtrlGrid1->RetanguloDoCartao(indice);
    QTest::mouseDClick(tela->DBCtrlGrid1, Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    ASSERT_EQ(Texto("select SITUACAO from MESAS where CODIGO = 3"), "O");
    Digitar("7891000100110");
    Enter();
    const int venda = tela->Venda().Codigo();
    ASSERT_EQ(tela->Venda().Linhas(), 1);
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "12,90");
        Tecla(f, Qt::Key_D);
        Tecla(f, Qt::Key_F10, f);
        if (f->PageControl1->currentWidget() == f->TabFinaliza) Tecla(f, Qt::Key_F6, f);
    });
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || TOTAL || '/' || FK_MESA from VENDAS_MASTER where CODIGO = %1").arg(venda)),
              "F/12.90/3");
    EXPECT_EQ(Texto("select SITUACAO || '/' || coalesce(NOME, '-') from MESAS where CODIGO = 3"), "L/-");
}

TEST_F(TelaPagamento, ForaDoCaixaF6GravaAPreVendaUmaSoVez) {
    Sql("update VENDAS_TERMINAIS set EH_CAIXA = 'N' where NOME = 'CAIXA-01'");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarCom([&](TfrmFechaVenda* f) {
        EXPECT_FALSE(f->FPainelGrade->isVisible()) << "fora do caixa a tela nao recebe pagamentos";
        Tecla(f, Qt::Key_F10, f);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        Tecla(f, Qt::Key_F6, f);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || FLAG_NFCE || '/' || TOTAL || '/' || DATA_EMISSAO from "
                                   "VENDAS_MASTER where CODIGO = %1").arg(venda)),
              QStringLiteral("G/N/22.40/") + QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONTAS_MOVIMENTO where FKVENDA = %1").arg(venda)), "0");
    const auto carimbos = [this](const QString& area) {
        return LinhasDoLog(area).filter(QStringLiteral("pre-venda gravada")).size();
    };
    EXPECT_EQ(carimbos("Fechamento"), 1);
    EXPECT_EQ(carimbos("PDV"), 0) << "o caixa carimbou a pre-venda de novo";
    EXPECT_NE(tela->Venda().Codigo(), venda) << "o terminal devia preparar a venda seguinte";
}

// The payment page as the operator sees it: the blue header with the close
// icon 14 pixels from the edge, the method cards laid out in two columns
// with their icons, the X of a paid card taking its payment out, and a
// narrow window shrinking "Concluir" and "Cancelar" alike.
TEST_F(TelaPagamento, CabecalhoCartoesEORodapeDaTelaDePagamento) {
    AbrirComTresItens();
    PagarCom([&](TfrmFechaVenda* f) {
        f->resize(1024, 680);
        QApplication::processEvents();
        EXPECT_EQ(f->FCabecalho->height(), 56);
        EXPECT_EQ(f->FCabecalho->width() - f->FBtFecharFPG->geometry().right() - 1, 14);
        EXPECT_EQ(f->FBtFecharFPG->toolTip(), "Sair sem fechar a venda (ESC)");
        ASSERT_EQ(f->FLinhas.size(), 2);
        const QRect dinheiro = f->FLinhas[0]->geometry(), cartao = f->FLinhas[1]->geometry();
        EXPECT_EQ(dinheiro.top(), cartao.top());
        EXPECT_EQ(cartao.left() - dinheiro.right() - 1, 10);
        EXPECT_EQ(dinheiro.height(), 72);
        EXPECT_EQ(dinheiro.width(), 235);
        EXPECT_EQ(f->FLinhas[0]->Glifo(), QString(QChar(0xE1D7)));
        EXPECT_EQ(f->FLinhas[1]->Glifo(), QString(QChar(0xE8C7)));
        EXPECT_TRUE(f->FLinhas[0]->Corrente());
        EXPECT_EQ(f->btnConcluir->width(), 131);

        Valor(f, "10,00");
        Tecla(f, Qt::Key_C);
        ASSERT_EQ(f->FLinhas[1]->Valor().ComEscala(2).ParaTexto(), "10.00");
        const QRect xis = f->FLinhas[1]->AreaDoX();
        ASSERT_FALSE(xis.isNull());
        QTest::mouseClick(f->FLinhas[1], Qt::LeftButton, {}, xis.center());
        EXPECT_EQ(f->FLinhas[1]->Valor().ComEscala(2).ParaTexto(), "0.00") << "o X do cartao tira o pagamento";
        EXPECT_TRUE(f->FLinhas[1]->AreaDoX().isNull());

        f->resize(640, 560);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(f->btnConcluir->width(), f->btnCancelar->width());
        EXPECT_LT(f->btnConcluir->width(), 131);
        EXPECT_GE(f->btnConcluir->width(), 86);
    });
}

// Leaving without finishing undoes the money posted; the card terminal's
// transactions are undone only when the operator confirms he leaves.
TEST_F(TelaPagamento, SairDesfazOFinanceiroEOsCartoesSoQuandoOOperadorSai) {
    struct Tef : ICartoesNoFechamento {
        int cancelou = 0;
        bool ProcessarTEF(TDados&, int, const std::function<bool()>&) override { return true; }
        void CancelarVenda(TDados&, int) override { ++cancelou; }
    };
    auto tef = std::make_shared<Tef>();
    DefinirCartoesNoFechamento(tef);
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    bool aberta = false;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "22,40");
        Tecla(f, Qt::Key_C);
        Tecla(f, Qt::Key_F10, f);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where FKVENDA = %1").arg(venda)), "2");
        Tecla(f, Qt::Key_Escape, f);  // back to the payment lines
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabPrecoNormal);
        // Esc with a paid card first takes that payment out.
        Tecla(f, Qt::Key_Escape, f);
        EXPECT_EQ(f->Regras().Soma().Recebido.ComEscala(2).ParaTexto(), "0.00");
        respostas.push_back({0, {}});  // "Não": stays
        Tecla(f, Qt::Key_Escape, f);
        aberta = f->isVisible();
        EXPECT_EQ(tef->cancelou, 0);
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where FKVENDA = %1").arg(venda)), "0");
        respostas.push_back({1, {}});  // "Sim": leaves
        Tecla(f, Qt::Key_Escape, f);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(tef->cancelou, 1);
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Confirmação / Tem certeza de que deseja sair da tela de forma de pagamento?"));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "X");
    EXPECT_EQ(tela->Venda().Codigo(), venda) << "a venda continua no caixa";
}

namespace {
// Runs `passos` on the top-level window of class T once it shows.
template <class T>
void QuandoAbrir(std::function<void(T*)> passos, bool* viu = nullptr) {
    QuandoAparecer<T>([passos, viu](T* j) {
        if (viu) *viu = true;
        passos(j);
    });
}
}

// A term line opens the installments window from the conclusion: the titles
// are generated on opening, an edit that breaks the sum keeps the window
// open, and cancelling it leaves the screen on the payment lines.
TEST_F(TelaPagamento, PrazoEmTresParcelasPelaJanelaDeParcelas) {
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO, PARCELAS, INTERVALO) values (3, "
        "'CREDIARIO', 'F', 'R', 'S', 'P', 3, 30)");
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
        "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 33, 'FISICA', '', '', 'MARIA SOUZA', "
        "'MARIA', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', "
        "'N', 'S')");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    bool viuParcelas = false, viuDeNovo = false;
    QStringList valores;
    PagarCom([&](TfrmFechaVenda* f) {
        // F2, "MARIA" and Enter take the customer from the search.
        Tecla(f, Qt::Key_F2, f);
        QTest::keyClicks(f->DBEdit27, "MARIA");
        EXPECT_EQ(f->DBGridPes->count(), 1);
        QTest::keyClick(f->DBEdit27, Qt::Key_Return);
        EXPECT_TRUE(f->FCabSub->text().contains("MARIA SOUZA"));
        Valor(f, "22,40");
        Tecla(f, Qt::Key_P);
        QuandoAbrir<TfrmCRParcela>(
            [&](TfrmCRParcela* j) {
                EXPECT_TRUE(EsperasVisiveis().isEmpty()) << "a espera cobre a janela de parcelas";
                for (const TParcela& p : ParcelasDaVenda(*dados, venda, "F", 3)) valores << p.Doc + "=" + p.Valor.ParaTexto();
                // An installment edited to 10,00: the window stays until the sum is right.
                QAbstractItemModel* m = j->DBGridEh1->model();
                m->setData(m->index(0, 2), QVariant::fromValue(Decimal(1000, 2)));
                const auto editadas = ParcelasDaVenda(*dados, venda, "F", 3);
                ASSERT_FALSE(editadas.empty());
                EXPECT_EQ(editadas.front().Valor.ComEscala(2).ParaTexto(), "10.00");
                TConsulta resta(dados->Conexao, QStringLiteral("select VL_RESTANTE from CRECEBER where FK_VENDA = %1 and "
                                                               "DOC = '%1/1'").arg(venda));
                resta.Abrir();
                EXPECT_EQ(resta.Campo(0).ComoTexto(), "10.00");
                QTest::keyClick(j, Qt::Key_F7);
                EXPECT_TRUE(j->isVisible());
                EXPECT_TRUE(dialogos.value(dialogos.size() - 1).contains("Total das parcelas difere"));
                QTest::keyClick(j, Qt::Key_F4);
            },
            &viuParcelas);
        Tecla(f, Qt::Key_F10, f);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabPrecoNormal) << "a janela de parcelas foi cancelada";
        QuandoAbrir<TfrmCRParcela>([](TfrmCRParcela* j) { QTest::keyClick(j, Qt::Key_F7); }, &viuDeNovo);
        Tecla(f, Qt::Key_F10, f);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        Tecla(f, Qt::Key_F6, f);
    });
    EXPECT_TRUE(viuParcelas);
    EXPECT_TRUE(viuDeNovo);
    const QString v = QString::number(venda);
    EXPECT_EQ(valores, (QStringList{v + "/1=7.46", v + "/2=7.47", v + "/3=7.47"}));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '/' || sum(VALOR) || '/' || min(FKCLIENTE) || '/' || min(TIPO) || "
                                   "min(CARTAO) from CRECEBER where FK_VENDA = %1").arg(venda)),
              "3/22.40/33/TF");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || ID_CLIENTE from VENDAS_MASTER where CODIGO = %1").arg(venda)),
              "F/33");
}

// The till's withdrawal and supply keys open the window: a withdrawal above
// the register's balance is refused and the window stays; the receipt is kept
// as "Suprimento.txt" only when asked for.
TEST_F(TelaPagamento, SangriaESuprimentoPeloCaixaComComprovante) {
    Sql("update EMPRESA set ID_CAIXA_GERAL = 9, FANTASIA = 'BOA VISTA', ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = "
        "'CENTRO', CIDADE = 'BELEM', FONE = '9133334444' where CODIGO = 1");
    Sql("update or insert into PLANO (CODIGO, DC, DESCRICAO) values (77, 'D', 'SANGRIAS') matching (CODIGO)");
    Sql("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) values (-1, 3, 1, "
        "41, 0, 100, 0)");
    dados->eSupervisor = true;
    Abrir();
    const QString comprovante = NaPasta("Suprimento.txt");
    auto preencher = [](TFrmSuprimento_Sangria* j, const char* valor) {
        j->edtHistorico->setText("DEPOSITO NO BANCO");
        j->edtValor->setText(QString::fromLatin1(valor));
        j->cbPlano->SetItemIndex(j->cbPlano->Itens().indexOf("SANGRIAS"));
    };
    bool viu = false;
    QuandoAbrir<TFrmSuprimento_Sangria>(
        [&](TFrmSuprimento_Sangria* j) {
            EXPECT_EQ(j->windowTitle(), "Sangria");
            preencher(j, "100,01");
            QTest::keyClick(j, Qt::Key_F10);
            EXPECT_TRUE(j->isVisible());
            EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / Saldo do caixa insuficiente!\rSaldo:100.00"));
            preencher(j, "100,00");
            respostas.push_back({0, {}});  // no receipt
            QTest::keyClick(j, Qt::Key_F10);
            EXPECT_FALSE(j->isVisible());
        },
        &viu);
    Tecla(Qt::Key_F9);
    EXPECT_TRUE(viu);
    EXPECT_FALSE(QFile::exists(comprovante));
    viu = false;
    QuandoAbrir<TFrmSuprimento_Sangria>(
        [&](TFrmSuprimento_Sangria* j) {
            EXPECT_EQ(j->edtHistorico->text(), "SUPRIMENTO DE CAIXA");
            j->edtValor->setText("50,00");
            j->cbPlano->SetItemIndex(j->cbPlano->Itens().indexOf("SANGRIAS"));
            respostas.push_back({1, {}});  // prints the receipt
            QTest::keyClick(j, Qt::Key_F10);
        },
        &viu);
    Tecla(Qt::Key_F10);
    EXPECT_TRUE(viu);
    // This computer has no receipt printer: the operator who asked for the receipt is told.
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Comprovante / Este computador não tem impressora de cupom")))
        << dialogos.last().toStdString();
    EXPECT_EQ(Texto("select list(ENTRADA || '-' || SAIDA, ' ') from (select ENTRADA, SAIDA from CONTAS_MOVIMENTO where "
                    "CODIGO > 0 order by CODIGO)"),
              "0.00-100.00 50.00-0.00");
    EXPECT_EQ(Texto("select list(DOC || ':' || ENTRADA || ':' || SAIDA, ' ') from (select * from CAIXA order by CODIGO)"),
              QStringLiteral("RET.%1:100.00:0.00 SUP.%2:0.00:50.00")
                  .arg(Texto("select min(CODIGO) from CONTAS_MOVIMENTO where CODIGO > 0"),
                       Texto("select max(CODIGO) from CONTAS_MOVIMENTO")));
    QFile f(comprovante);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
    EXPECT_EQ(linhas.value(0), "<n>BOA VISTA</n>");
    EXPECT_EQ(linhas.value(2), "CENTRO - BELEM-PA");
    EXPECT_TRUE(linhas.value(5).startsWith("<n>*") && linhas.value(5).contains("SUPRIMENTO")) << linhas.value(5).toStdString();
    EXPECT_TRUE(linhas.contains("<n>SUPRIMENTO DE DINHEIRO NO CAIXA</n>"));
    EXPECT_TRUE(linhas.contains("Valor R$:50,00"));
    EXPECT_TRUE(linhas.contains("</corte>"));
}

// F4 and Enter walk the discount fields; leaving each one writes the sale,
// spreads the discount and resets the payments to the new total.
TEST_F(TelaPagamento, DescontoPeloF4EmPercentualEValor) {
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    QString depoisDoPercentual, percentualDoValor, aReceber;
    PagarCom([&](TfrmFechaVenda* f) {
        Tecla(f, Qt::Key_F4, f);
        ASSERT_TRUE(f->edtPercenutal->hasFocus());
        f->edtPercenutal->selectAll();
        QTest::keyClicks(f->edtPercenutal, "10");
        QTest::keyClick(f->edtPercenutal, Qt::Key_Return);
        depoisDoPercentual = f->edtDesconto->text();
        f->edtDesconto->selectAll();
        QTest::keyClicks(f->edtDesconto, "3,33");
        QTest::keyClick(f->edtDesconto, Qt::Key_Return);
        percentualDoValor = f->edtPercenutal->text();
        aReceber = f->edtValorPgto->text();
        EXPECT_TRUE(f->edtValorPgto->hasFocus());
    });
    EXPECT_EQ(depoisDoPercentual, "2,24");
    EXPECT_EQ(percentualDoValor, "14,87");
    EXPECT_EQ(aReceber, "19,07");
    EXPECT_EQ(Texto(QStringLiteral("select DESCONTO || '/' || TOTAL || '/' || (select sum(VDESCONTO) from VENDAS_DETALHE D "
                                   "where D.FKVENDA = V.CODIGO) from VENDAS_MASTER V where CODIGO = %1").arg(venda)),
              "3.33/19.07/3.33");
}

// The counter sale that ends with its NFC-e: the till, the payment screen and
// its F4 as the program installs it, the simulated authority authorising the
// note and the DANFCe coming out of the terminal's printer (a file here).
TEST_F(TelaPagamento, F4EmiteANFCeAutorizadaEImprimeODanfce) {
    PrepararNFCe();
    TSefazSimulada& sim = *sefaz;
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    bool fechou = false;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "30,00");
        Tecla(f, Qt::Key_D);
        Tecla(f, Qt::Key_Return);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        Tecla(f, Qt::Key_F4, f);
        fechou = !f->isVisible();
    });
    EXPECT_TRUE(fechou) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG || ABERTO || char_length(PROTOCOLO) from NFCE_MASTER where FK_VENDA = %1")
                        .arg(venda)),
              "TNN15");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE || TOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda)),
              "FS22.40");
    EXPECT_EQ(Texto("select list(cast(QTD_FISCAL as integer), ' ') from (select QTD_FISCAL from PRODUTO where CODIGO in (10, 11, "
                    "12) order by CODIGO)"),
              "49 49 49");
    QFile f(impressora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cupom = f.readAll();
    f.close();
    QFile::remove(impressora);
    EXPECT_TRUE(cupom.contains("CAFE TORRADO")) << cupom.left(400).toStdString();
    EXPECT_EQ(sim.Autorizadas().size(), 1);
    DefinirEmissaoNFCeNoFechamento({});
    EnderecosSefaz::DefinirBaseDeTeste({});
}

// Asked where the receipt goes, "WhatsApp" queues for Falador the sale's
// message with the authorised note's receipt as a PDF, and prints nothing.
TEST_F(TelaPagamento, F4ComOCupomPorWhatsAppLevaOPdfDaNFCe) {
    PrepararNFCe();
    InstalarWhatsAppDaVenda();
    Sql("update VENDAS_TERMINAIS set IMPRIME = 'S' where NOME = 'CAIXA-01'");
    Sql("update PESSOA set CELULAR1 = '91988887777' where CODIGO = 1");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "30,00");
        Tecla(f, Qt::Key_D);
        Tecla(f, Qt::Key_Return);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        respostas.push_back(TRespostaDialogo{1, {}});  // "WhatsApp"
        Tecla(f, Qt::Key_F4, f);
    });
    DefinirWhatsAppDaVenda({});
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "FS");
    const QString chave = Texto(QStringLiteral("select CHAVE from NFCE_MASTER where FK_VENDA = %1").arg(venda)).trimmed();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(Texto("select FONE || ' ' || ORIGEM from MENSAGEM_ZAP"), "5591988887777@c.us VENDA");
    EXPECT_TRUE(Texto("select MENSAGEM from MENSAGEM_ZAP").endsWith("Segue o cupom fiscal em anexo."))
        << Texto("select MENSAGEM from MENSAGEM_ZAP").toStdString();
    const QString anexo = Texto("select ANEXO from MENSAGEM_ZAP");
    EXPECT_TRUE(anexo.endsWith(chave + "-nfe.pdf", Qt::CaseInsensitive)) << anexo.toStdString();
    QFile pdf(anexo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << anexo.toStdString();
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    QFile papel(impressora);
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    EXPECT_FALSE(papel.readAll().contains("CAFE TORRADO")) << "o cupom nao sai no papel";
}

// A SAT terminal: F4 of the payment screen issues the coupon on the
// simulated device (loaded as the maker's library), stores it, closes the
// sale and prints the extract on the terminal's printer (a file here).
TEST_F(TelaPagamento, F4NoTerminalSATEmiteOCupomEImprimeOExtrato) {
    QTemporaryDir dispositivo;
    qputenv("SAT_SIMULADO", dispositivo.path().toLocal8Bit());
    Sql("update EMPRESA set CNPJ = '11.222.333/0001-81', IE = '110.042.490.114', RAZAO = 'LOJA DE TESTE LTDA', CRT = 3, "
        "EXIBE_ESTOQUE_FISCAL = 'N' where CODIGO = 1");
    Sql("update PRODUTO set NCM = '09012100', CFOP = '5102', CSTICMS = '000', CSTS = '01', ALIQ_ICM = 18, ALIQ_PIS = 1.65, "
        "ALIQ_COF = 7.6 where CODIGO in (10, 11, 12)");
    Sql("update VENDAS_PARAMETROS set AMBIENTE = 1, VERSAODF = 4, TIPO_APLICATIVO = 'S', CODIGO_ATIVACAO = '12345678', "
        "CODIGO_VINCULACAO = 'SGR-SAT ASSINATURA', CFE_VERSAO = '0.08' where EMPRESA = 1");
    Sql("execute block as begin if (not exists(select 1 from CONFIG)) then insert into CONFIG (VERSAO) values (1); "
        "update CONFIG set CNPJ = '16716114000172', EMPRESA = 'SOFTWARE HOUSE'; end");
    impressora = QDir::temp().filePath(QStringLiteral("arerav-extrato-%1.prn").arg(QCoreApplication::applicationPid())).toLower();
    QFile(impressora).open(QIODevice::WriteOnly);
    Sql(QStringLiteral("update VENDAS_TERMINAIS set EXIBE_F4 = 'S', SERIE = '1', IMPRIME = 'N', TIPOIMPRESSORA = '2', "
                       "MODELO = 'ESCPOS', PORTA = '%1', TIPO_SAT_DLL = 'satDinamico_cdecl', CAMINHO_SAT_DLL = '%2' "
                       "where NOME = 'CAIXA-01'").arg(impressora, QStringLiteral(SAT_SIMULADO_BIBLIOTECA)));
    DefinirEmissaoNFCeNoFechamento(std::make_shared<TEmissaoNFCeDoPrograma>());
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    bool fechou = false;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "30,00");
        Tecla(f, Qt::Key_D);
        Tecla(f, Qt::Key_Return);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        Tecla(f, Qt::Key_F4, f);
        fechou = !f->isVisible();
    });
    EXPECT_TRUE(fechou) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || MODELO || SAT_NUMERO_CFE || char_length(CHAVE) from NFCE_MASTER where "
                                   "FK_VENDA = %1").arg(venda)),
              "T59144");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "FS");
    QFile f(impressora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray extrato = f.readAll();
    f.close();
    QFile::remove(impressora);
    EXPECT_TRUE(extrato.contains("Extrato No. 000001")) << extrato.left(400).toStdString();
    EXPECT_TRUE(extrato.contains("CUPOM FISCAL ELETRONICO - SAT"));
    DefinirEmissaoNFCeNoFechamento({});
    qunsetenv("SAT_SIMULADO");
}

// F6 of the installments window: the print panel only once the installments
// add up to the line; "Visualizar" and "Bobina" hand the carnê (customer,
// seller, each installment) to the report viewer, A4 or laid out for the
// receipt roll; "Sair" hides the panel.
TEST_F(TelaPagamento, CarneDasParcelasPeloVisualizadorDeRelatorios) {
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, TOTAL, ID_CLIENTE, FK_VENDEDOR) values (900, 1, "
        "'X', 100, 100, 1, 4)");
    TPedidoParcelas pedido;
    pedido.vValor = Decimal(10000, 2);
    pedido.eOpcao = QStringLiteral("F");
    pedido.idVenda = 900;
    pedido.idForma = 2;
    pedido.idCliente = 1;
    pedido.idvendedor = 4;
    pedido.Parcelas = 3;
    pedido.Intervalo = 30;
    QStringList exibidos;
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString& titulo, const std::function<void()>&,
                                    const QString&, const QString&) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        exibidos << titulo + "\n" + QString::fromUtf8(f.readAll());
    };
    TfrmCRParcela janela(*dados, pedido);
    janela.show();  // generates the installments on opening
    QApplication::processEvents();
    ASSERT_EQ(ParcelasDaVenda(*dados, 900, "F", 2).size(), 3u);
    EXPECT_FALSE(janela.pnImpressao->isVisible());

    // A sum that no longer matches the line keeps the panel closed.
    Sql("update CRECEBER set VALOR = 40 where FK_VENDA = 900 and DOC = '900/1'");
    QTest::keyClick(&janela, Qt::Key_F6);
    EXPECT_FALSE(janela.pnImpressao->isVisible());
    EXPECT_TRUE(dialogos.value(dialogos.size() - 1).contains("Total das parcelas difere"));
    Sql("update CRECEBER set VALOR = 33.34 where FK_VENDA = 900 and DOC = '900/1'");

    QTest::keyClick(&janela, Qt::Key_F6);
    ASSERT_TRUE(janela.pnImpressao->isVisible());
    QApplication::processEvents();  // the panel is laid out
    QTest::mouseClick(janela.btnVisualizar, Qt::LeftButton);
    QTest::mouseClick(janela.btnBobina, Qt::LeftButton);
    ASSERT_EQ(exibidos.size(), 2) << dialogos.join('\n').toStdString();
    for (const QString& html : exibidos) {
        EXPECT_TRUE(html.startsWith(QString::fromUtf8("Carnê\n")));
        for (const char* trecho : {"Cliente: CONSUMIDOR FINAL", "Vendedor: JOANA", "900/1", "900/3", "33,34", "100,00"})
            EXPECT_TRUE(html.contains(QString::fromUtf8(trecho))) << trecho;
        EXPECT_TRUE(html.contains(QDate::currentDate().addDays(90).toString("dd/MM/yyyy")));
    }
    EXPECT_FALSE(exibidos[0].contains("<body class=\"t80\">"));
    EXPECT_TRUE(exibidos[1].contains("<body class=\"t80\">")) << "a bobina abre no layout de 80 mm";
    QTest::mouseClick(janela.btnSairImpressao, Qt::LeftButton);
    EXPECT_FALSE(janela.pnImpressao->isVisible());
    GanchosRelatorio().Exibir = {};
    janela.close();
}

// A company that keeps a fiscal stock, one item sold above its fiscal
// balance: F4 lists that item in its window, then warns; nothing is numbered
// or sent and the sale stays open on the outcome page.
TEST_F(TelaPagamento, F4ListaOsItensSemEstoqueFiscalEDeixaAVendaAberta) {
    PrepararNFCe();
    Sql("update PRODUTO set QTD_FISCAL = 0.5 where CODIGO = 11");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    QStringList linhas, titulos;
    QString rodape;
    int dialogosAntes = -1;
    std::function<void()> esperarJanela = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<TfrmEstoque_FI_Insuficiente*>(w); j && j->isVisible()) {
                dialogosAntes = int(dialogos.size());
                const QAbstractItemModel* m = j->DBGridEh1->model();
                for (int c = 0; c < m->columnCount(); ++c) titulos << j->DBGridEh1->Coluna(c)->Titulo();
                for (int l = 0; l < m->rowCount(); ++l) {
                    QStringList cels;
                    for (int c = 0; c < m->columnCount(); ++c) cels << m->index(l, c).data().toString();
                    linhas << cels.join('|');
                }
                rodape = j->lbRodape->text();
                QTest::keyClick(j, Qt::Key_Escape);
                return;
            }
        QTimer::singleShot(20, esperarJanela);
    };
    bool aberta = false;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "30,00");
        Tecla(f, Qt::Key_D);
        Tecla(f, Qt::Key_Return);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        QTimer::singleShot(20, esperarJanela);
        Tecla(f, Qt::Key_F4, f);
        aberta = f->isVisible() && f->PageControl1->currentWidget() == f->TabFinaliza;
    });
    EXPECT_EQ(titulos.join(','), QString::fromUtf8("Item,Código,Descrição,Qtd,Qtd.Fiscal,Preço,Total"));
    EXPECT_EQ(linhas.join(QLatin1Char(10)), "2|11|CAFE SOLUVEL 200G|1,000|0,5000|12,90|12,90");
    EXPECT_TRUE(rodape.endsWith("Esc fecha."));
    // The window first, the warning after it.
    EXPECT_EQ(dialogosAntes, int(dialogos.size()) - 1);
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / Existem produtos sem estoque fiscal!"));
    EXPECT_TRUE(aberta);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFCE_MASTER where FK_VENDA = %1").arg(venda)), "0");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "X");
    EXPECT_TRUE(sefaz->Autorizadas().isEmpty());
}

// A discount of 150 % typed in the payment screen is refused at the field:
// the cashier is told, the fields show the sale as it was, and neither the
// sale nor its items change.
TEST_F(TelaPagamento, DescontoDeCentoECinquentaPorCentoERecusadoSemGravar) {
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    QString percentual, desconto, aReceber;
    PagarCom([&](TfrmFechaVenda* f) {
        Tecla(f, Qt::Key_F4, f);
        ASSERT_TRUE(f->edtPercenutal->hasFocus());
        f->edtPercenutal->selectAll();
        QTest::keyClicks(f->edtPercenutal, "150");
        QTest::keyClick(f->edtPercenutal, Qt::Key_Return);
        percentual = f->edtPercenutal->text();
        desconto = f->edtDesconto->text();
        aReceber = f->edtValorPgto->text();
    });
    EXPECT_EQ(dialogos.filter(QString::fromUtf8("Desconto inválido / O desconto vai de 0% a 100% do subtotal da venda, de "
                                                "R$ 0,00 a R$ 22,40")).size(),
              1)
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(percentual, "0,00");
    EXPECT_EQ(desconto, "0,00");
    EXPECT_EQ(aReceber, "22,40");
    EXPECT_EQ(Texto(QStringLiteral("select DESCONTO || '/' || PERCENTUAL || '/' || TOTAL || '/' || (select sum(VDESCONTO) || "
                                   "'/' || sum(TOTAL) from VENDAS_DETALHE D where D.FKVENDA = V.CODIGO) from VENDAS_MASTER V "
                                   "where CODIGO = %1")
                        .arg(venda)),
              "0.00/0.00/22.40/0.00/22.40");
}

// The cash-note bar shows over a cash card only when its method suggests
// notes (FORMA_PAGAMENTO.SUGERE_CEDULAS, 'S' when empty).
TEST_F(TelaPagamento, SugestaoDeCedulasSegueAFormaDePagamento) {
    AbrirComTresItens();
    for (const char* sugere : {"null", "'N'", "'S'"}) {
        Sql(QStringLiteral("update FORMA_PAGAMENTO set SUGERE_CEDULAS = %1 where CODIGO = 1").arg(QLatin1String(sugere)));
        bool barra = false;
        PagarCom([&](TfrmFechaVenda* f) { barra = f->FBarraCedulas->isVisible(); });
        EXPECT_EQ(barra, QLatin1String(sugere) != QLatin1String("'N'")) << sugere;
    }
}

// A PIX line with the shop's static key: the conclusion shows the QR code of
// the amount; "Não recebido" keeps the screen on the payment lines with the
// reason, an Enter in the copy-and-paste text confirms nothing, and the
// button concludes the sale. Concluding again does not ask for the PIX again.
TEST_F(TelaPagamento, PixEstaticoSoConcluiQuandoOCaixaConfirma) {
    Sql("update EMPRESA set API_PIX_BANCO = 5, CHAVE_PIX = '11222333000181', CIDADE = 'BELEM', CEP = '66010000' where CODIGO = 1");
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (3, 'PIX', 'I', 'X', 'S', 'X')");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    bool viuRecusa = false, viuConfirma = false;
    QString codigo, gerado, png;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "22,40");
        Tecla(f, Qt::Key_X);
        QuandoAbrir<TfrmAguardarGeracaoPix>(
            [&](TfrmAguardarGeracaoPix* j) {
                EXPECT_EQ(j->lblValor->text(), "R$ 22,40");
                QTest::keyClick(j, Qt::Key_Escape);
            },
            &viuRecusa);
        Tecla(f, Qt::Key_F10, f);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabPrecoNormal);
        EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Falha / PAGAMENTO PIX NÃO RECEBIDO, TENTE NOVAMENTE!"));
        QuandoAbrir<TfrmAguardarGeracaoPix>(
            [&](TfrmAguardarGeracaoPix* j) {
                codigo = j->mmoCopiaCola->toPlainText();
                png = j->sDirQrCodePNG;
                QFile f(NaPasta("logs/pixgerado.txt"));
                if (f.open(QIODevice::ReadOnly)) gerado = QString::fromUtf8(f.readAll()).trimmed();
                j->mmoCopiaCola->setFocus();
                QTest::keyClick(j->mmoCopiaCola, Qt::Key_Return);
                EXPECT_TRUE(j->isVisible()) << "Enter no copia e cola nao confirma";
                j->btnRecebido->Click();
            },
            &viuConfirma);
        Tecla(f, Qt::Key_F10, f);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza);
        Tecla(f, Qt::Key_F6, f);
    });
    EXPECT_TRUE(viuRecusa);
    EXPECT_TRUE(viuConfirma);
    const TBRCodeLido lido = LerBRCode(codigo);
    EXPECT_TRUE(lido.Valido) << codigo.toStdString();
    EXPECT_EQ(lido.Valor, "22.40");
    EXPECT_EQ(lido.TxId, QString::number(venda));
    EXPECT_EQ(gerado, codigo);
    EXPECT_FALSE(png.isEmpty());
    EXPECT_FALSE(QFile::exists(png)) << "a imagem do QR fica apagada depois";
    // The cashier's word is on record, with the amount.
    const QStringList confirmacoes = LinhasDoLog(QStringLiteral("Fechamento")).filter(QStringLiteral("PIX estatico confirmado"));
    ASSERT_EQ(confirmacoes.size(), 1);
    EXPECT_TRUE(confirmacoes[0].contains(QStringLiteral("PV%1 | 22.40 | operador").arg(venda))) << confirmacoes[0].toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F");
}

// A dynamic PIX through the till and the payment screen: 10,00 of 22,40
// paid, the PIX window left, the payment screen left and opened again; the
// next charge is only the 12,40 still missing, and the sale concludes.
TEST_F(TelaPagamento, PixDinamicoParcialSoCobraOQueFaltaAoVoltar) {
    TPspSimulado psp;
    PspNaLoja::Configurar(*dados, psp, Pasta());
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (3, 'PIX', 'I', 'X', 'S', 'X')");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    // Pays `valor`; a window still open after it (something left to pay) is left.
    const auto pagar = [&](TfrmPixDinamico* j, const char* valor) {
        j->edtValor->setText(QLatin1String(valor));
        QTest::keyClick(j->edtValor, Qt::Key_Return);
        psp.Pagar(psp.Cobrancas().last().txid);
        for (int i = 0; i < 3 && j->isVisible(); ++i) j->AoTique();
        if (j->isVisible()) QTest::keyClick(j, Qt::Key_Escape);
    };
    bool viuPrimeira = false, viuSegunda = false;
    QString pedido;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "22,40");
        Tecla(f, Qt::Key_X);
        QuandoAbrir<TfrmPixDinamico>([&](TfrmPixDinamico* j) { pagar(j, "10"); }, &viuPrimeira);
        Tecla(f, Qt::Key_F10, f);
        EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Falha / PAGAMENTO PIX CANCELADO, VERIFIQUE E TENTE NOVAMENTE!"));
    });
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "22,40");
        Tecla(f, Qt::Key_X);
        QuandoAbrir<TfrmPixDinamico>(
            [&](TfrmPixDinamico* j) {
                pedido = j->edtValor->text();
                pagar(j, "12.40");
            },
            &viuSegunda);
        Tecla(f, Qt::Key_F10, f);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza) << dialogos.join('\n').toStdString();
        Tecla(f, Qt::Key_F6, f);
    });
    PspNaLoja::Desfazer();
    EXPECT_TRUE(viuPrimeira);
    EXPECT_TRUE(viuSegunda);
    EXPECT_EQ(pedido, "12.40");
    ASSERT_EQ(psp.Cobrancas().size(), 2);
    EXPECT_EQ(psp.Cobrancas()[1].valor, "12.40");
    EXPECT_EQ(Texto(QStringLiteral("select list(STATUS || ':' || VALOR, ' ') from (select * from PIX where FK_VENDA = %1 order by CODIGO)")
                        .arg(venda)),
              "CONCLUIDA:10.00 CONCLUIDA:12.40");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F");
    EXPECT_FALSE(Texto(QStringLiteral("select max(CODIGOPAGAMENTOPIX) from VENDAS_FPG where VENDAS_MASTER = %1 and TIPO = 'I'").arg(venda))
                     .isEmpty());
}

// The till's sale paid with a debit card on the card service's terminal and
// a dynamic PIX, then F4: the PIX charged and confirmed by the provider, the
// card approved on the terminal and saved on its line, the note authorised.
TEST_F(TelaPagamento, CartaoNoSuperTEFEPixDinamicoEF4EmiteANota) {
    PrepararNFCe();
    TSuperTEFSimulado supertef;
    TPspSimulado psp;
    PspNaLoja::Configurar(*dados, psp, Pasta());
    Sql(supertef.SqlDaEmpresa());
    DescartarDMSuperTEF();
    DMSuperTEF(*dados).DTUniSuperTEF.ArquivoCAs = supertef.ArquivoCA();
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO) values (3, 'PIX', 'I', 'X', 'S', 'X')");
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, ATALHO, USA_SUPERTEF, PARCELAS, TIPO_FINANCIAMENTOTEF) "
        "values (7, 'DEBITO POS', 'E', 'X', 'S', 'T', 'S', 1, 1)");
    const std::function<void(int)> esperar = Desktop().Esperar;
    Relogio::Congelar(QDateTime::currentDateTime());
    Desktop().Esperar = [](int ms) { Relogio::Avancar(ms); };
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    bool viuPix = false, fechou = false;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "10,00");
        Tecla(f, Qt::Key_T);
        Valor(f, "12,40");
        Tecla(f, Qt::Key_X);
        QuandoAbrir<TfrmPixDinamico>(
            [&](TfrmPixDinamico* j) {
                QTest::keyClick(j->edtValor, Qt::Key_Return);
                psp.Pagar(psp.Cobrancas().value(0).txid);
                for (int i = 0; i < 3 && j->isVisible(); ++i) j->AoTique();
                if (j->isVisible()) QTest::keyClick(j, Qt::Key_Escape);
            },
            &viuPix);
        Tecla(f, Qt::Key_F10, f);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza) << dialogos.join('\n').toStdString();
        Tecla(f, Qt::Key_F4, f);
        fechou = !f->isVisible();
    });
    Desktop().Esperar = esperar;
    Relogio::Soltar();
    PspNaLoja::Desfazer();
    DescartarDMSuperTEF();
    EXPECT_TRUE(viuPix);
    EXPECT_TRUE(fechou) << dialogos.join('\n').toStdString();
    ASSERT_EQ(supertef.Pagamentos().size(), 1);
    EXPECT_EQ(supertef.Pagamentos()[0].pedido.value(QStringLiteral("amount")).toDouble(), 10.0);
    ASSERT_EQ(psp.Cobrancas().size(), 1);
    EXPECT_EQ(psp.Cobrancas()[0].valor, "12.40");
    EXPECT_EQ(Texto(QStringLiteral("select list(trim(TIPO) || ':' || coalesce(FEZ_TEF, 'N') || ':' || trim(iif(coalesce(CODIGOPAGAMENTOPIX, '') "
                                   "= '', '-', 'pix')), ' ') from (select * from VENDAS_FPG where VENDAS_MASTER = %1 and VALOR > 0 order by "
                                   "TIPO)").arg(venda)),
              "E:S:- I:N:pix");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from NFCE_MASTER where FK_VENDA = %1").arg(venda)), "T");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "FS");
}

// F7 of the payment screen for a company customer: the sale's NF-e written
// and opened in the program's NF-e editor; the editor left without
// concluding it keeps the sale open, and F7 again reopens the same note.
TEST_F(TelaPagamento, F7GravaANFeEAbreOEditorNaMesmaNota) {
    PrepararNFCe();
    Sql("update EMPRESA set NFE_SERIE = 1, N_INICIAL_NFE = 1, USAR_NUMERO_INICIAL = 'N' where CODIGO = 1");
    Sql("update VENDAS_TERMINAIS set EXIBE_F7 = 'S' where NOME = 'CAIXA-01'");
    Sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, RAZAO, FANTASIA, CNPJ, IE, ISENTO, ENDERECO, NUMERO, BAIRRO, CEP, "
        "MUNICIPIO, UF, CODMUN, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 2, 'JURIDICA', 'CLIENTE COMPLETO LTDA', "
        "'CLIENTE COMPLETO', '11.444.777/0001-61', '110042490114', '0', 'RUA A', '10', 'CENTRO', '01001000', 'SAO PAULO', 'SP', "
        "3550308, '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)");
    InstalarRevisaoNFe();  // as the program's start-up does
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    Sql(QStringLiteral("update VENDAS_MASTER set ID_CLIENTE = 2 where CODIGO = %1").arg(venda));
    int editores = 0;
    QStringList notas;
    const std::function<void(TfrmCadNFe*)> noEditor = [&](TfrmCadNFe* e) {
        ++editores;
        notas << Texto(QStringLiteral("select CODIGO || '/' || NUMERO from NFE_MASTER where FKVENDA = %1").arg(venda));
        e->reject();
    };
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "22,40");
        Tecla(f, Qt::Key_D);
        Tecla(f, Qt::Key_Return);
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabFinaliza) << dialogos.join('\n').toStdString();
        for (int vez = 0; vez < 2; ++vez) {
            QuandoAbrir<TfrmCadNFe>(noEditor);
            Tecla(f, Qt::Key_F7, f);
            EXPECT_TRUE(f->isVisible()) << "a nota nao concluida deixa a venda aberta";
        }
    });
    DefinirRevisaoNFe({});
    EXPECT_EQ(editores, 2) << dialogos.join('\n').toStdString();
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(notas[0], notas[1]) << "F7 de novo reabre a mesma nota";
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where FKVENDA = %1").arg(venda)), "1");
    EXPECT_NE(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F");
}

// The shop's server dies while the payment screen waits for Enter: the
// conclusion tells the cashier the connection was lost, in Portuguese and
// through the program's handler; the engine's English text never reaches a
// dialog, and the sale is not closed.
TEST_F(TelaPagamento, ServidorQueMorreNaConclusaoEDitoEmPortugues) {
    TServidorFirebird servidor;
    const TParametrosConexao p = NoServidor(servidor);
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "30");
        Tecla(f, Qt::Key_D);
        dialogos.clear();
        servidor.Matar();
        Tecla(f, Qt::Key_Return);
    });
    ASSERT_FALSE(dialogos.isEmpty()) << "a queda nao foi dita ao operador";
    EXPECT_FALSE(dialogos.filter(QString::fromUtf8("perdeu a conexão")).isEmpty()) << dialogos.join('\n').toStdString();
    SemOInglesDoBanco();
    servidor.Iniciar();
    EXPECT_EQ(::Valor(p, QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "X")
        << "a venda nao fechou sem o servidor";
}

namespace {
// Runs `passo` once, from inside the conclusion's posting write.
class CreditoQueCongela : public ICreditoClienteNoFechamento {
public:
    std::function<void()> passo;
    void UtilizarCreditoDaVenda(TDados&, int) override {
        if (passo) std::exchange(passo, nullptr)();
    }
};
}

// The server process stops (SIGSTOP) while the conclusion posts the sale's
// money: the wait window is up over the hung screen, the watch frees it once
// the engine has kept quiet past its time-out, and the cashier is told in
// Portuguese through the dialog routines; nothing of the posting stays and
// the sale is still open when the server comes back.
TEST_F(TelaPagamento, ServidorCongeladoNaConclusaoMostraAEsperaEDizEmPortugues) {
    TServidorFirebird servidor;
    const TParametrosConexao p = NoServidor(servidor);
    // Connected again behind the recovery, as the program does: it publishes
    // the connection the watch may free.
    dados->Conexao.Desconectar();
    dados->Conexao.Conectar();
    dados->Ganchos.DefinirSoltarConexao(*dados);
    TSentinelaConexao::Iniciar(p.ComoTexto(), "CAIXA-01", "quintavera", "1", "127.0.0.1");
    const qint64 pid = servidor.Pid();
    ASSERT_GT(pid, 0);
    struct TVolta {
        qint64 pid;
        ~TVolta() {
            ::kill(pid, SIGCONT);
            TSentinelaConexao::Encerrar();
            DefinirCreditoClienteNoFechamento({});
        }
    } volta{pid};
    QStringList naHoraDoCongelamento;
    auto credito = std::make_shared<CreditoQueCongela>();
    credito->passo = [&] {
        naHoraDoCongelamento = EsperasVisiveis();
        TSentinelaConexao::Tique();  // the screen's last beat before the write hangs
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    };
    DefinirCreditoClienteNoFechamento(credito);
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    QStringList depois;
    QElapsedTimer t;
    PagarCom([&](TfrmFechaVenda* f) {
        Valor(f, "30");
        Tecla(f, Qt::Key_D);
        dialogos.clear();
        t.start();
        Tecla(f, Qt::Key_Return);
        depois = EsperasVisiveis();
    });
    EXPECT_LT(t.elapsed(), 60000);
    EXPECT_EQ(naHoraDoCongelamento.join(QLatin1Char('|')), QStringLiteral("Gravando o financeiro da venda"));
    EXPECT_TRUE(depois.isEmpty()) << depois.join('|').toStdString();
    ASSERT_FALSE(dialogos.isEmpty()) << "o congelamento nao foi dito ao operador";
    EXPECT_FALSE(dialogos.filter(QStringLiteral("servidor"), Qt::CaseInsensitive).isEmpty()) << dialogos.join('\n').toStdString();
    SemOInglesDoBanco();
    ::kill(pid, SIGCONT);
    TSentinelaConexao::Encerrar();  // its silent mark would refuse the check's own connection
    EXPECT_EQ(::Valor(p, QStringLiteral("select SITUACAO || '/' || (select count(*) from CAIXA where FKVENDA = %1) from "
                                        "VENDAS_MASTER where CODIGO = %1").arg(venda)),
              "X/0");
}

namespace {
// A terminal that ends its sales with the order by itself (FLAG 'P'), its
// DAV going to a file standing for the receipt printer.
class PedidoNaTela : public TelaPagamento {
protected:
    void SetUp() override {
        TelaPagamento::SetUp();
        impressora = QDir::temp().filePath(QStringLiteral("arerav-dav-%1.prn").arg(QCoreApplication::applicationPid())).toLower();
        QFile(impressora).open(QIODevice::WriteOnly);
        Sql(QStringLiteral("update VENDAS_TERMINAIS set FLAG = 'P', IMPRIME = 'N', NVIAS = 2, TIPOIMPRESSORA = '2', MODELO = "
                           "'ESCPOS', PORTA = '%1' where NOME = 'CAIXA-01'")
                .arg(impressora));
        InstalarPedidoNoFechamento();
    }
    void TearDown() override {
        DefinirPedidoNoFechamento({});
        TelaPagamento::TearDown();
    }
    // Pays 30,00 in cash on the three items and concludes with Enter.
    void PagarEConcluir() {
        PagarCom([this](TfrmFechaVenda* f) {
            Valor(f, "30");
            Tecla(f, Qt::Key_D);
            Tecla(f, Qt::Key_Return);
        });
    }
    QByteArray Impresso() {
        QFile f(impressora);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};
}

// The order outcome by itself: the DAV as many times as the terminal asks,
// the sale closed without a fiscal note.
TEST_F(PedidoNaTela, TerminalDePedidoImprimeODAVEFechaSemNota) {
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarEConcluir();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F/N");
    const QByteArray papel = Impresso();
    EXPECT_EQ(papel.count(QStringLiteral("DAV No. %1").arg(venda, 4, 10, QLatin1Char('0')).toLatin1()), 2) << papel.toStdString();
    EXPECT_EQ(papel.count("REIMPRESSAO"), 0);
    EXPECT_EQ(papel.count("DOCUMENTO NAO FISCAL"), 2);
}

// Asked where the order goes, WhatsApp queues the sale's message for Falador
// to the customer's mobile, and the sale is closed.
TEST_F(PedidoNaTela, PedidoPorWhatsAppEntraNaFilaDoFalador) {
    Sql("update VENDAS_TERMINAIS set IMPRIME = 'S' where NOME = 'CAIXA-01'");
    Sql("update PESSOA set CELULAR1 = '91988887777' where CODIGO = 1");
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarCom([this](TfrmFechaVenda* f) {
        Valor(f, "30");
        Tecla(f, Qt::Key_D);
        respostas.push_back(TRespostaDialogo{1, {}});  // "WhatsApp"
        Tecla(f, Qt::Key_Return);
    });
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || FLAG_NFCE from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F/N");
    EXPECT_EQ(Texto("select FONE || ' ' || ORIGEM from MENSAGEM_ZAP"), "5591988887777@c.us VENDA");
    EXPECT_TRUE(Texto("select MENSAGEM from MENSAGEM_ZAP")
                    .startsWith(QString::fromUtf8("Sua compra foi registrada com o número %1.").arg(venda, 4, 10, QLatin1Char('0'))));
    EXPECT_TRUE(Impresso().isEmpty());
    // The order goes as a PDF of the "PDF" folder.
    EXPECT_TRUE(Texto("select MENSAGEM from MENSAGEM_ZAP").endsWith("Segue o pedido em anexo."));
    EXPECT_TRUE(Texto("select ANEXO from MENSAGEM_ZAP").endsWith(QStringLiteral("PDF/Pedido %1.pdf").arg(venda, 4, 10, QLatin1Char('0'))))
        << Texto("select ANEXO from MENSAGEM_ZAP").toStdString();
}

// The order as a page: the A4 sheet opens in the viewer; the graphic roll in
// it only when the terminal previews, and without a printer it says so. Each
// stores the payment summary in the sale first, and the sale ends without a
// note whatever became of the paper.
TEST_F(PedidoNaTela, PedidoA4EBobinaGraficaPeloVisualizador) {
    const struct {
        const char* tipo;
        const char* preview;
        bool visto;
        bool semImpressora;
    } casos[] = {{"1", "N", true, false}, {"3", "S", true, false}, {"3", "N", false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo + std::string("/") + c.preview);
        Sql(QStringLiteral("update VENDAS_TERMINAIS set TIPOIMPRESSORA = '%1', IMPRIME_PREVIEW = '%2', IMPRESSORA_ZEDODUREPORT = '' "
                           "where NOME = 'CAIXA-01'")
                .arg(QLatin1String(c.tipo), QLatin1String(c.preview)));
        QStringList vistos;
        ImpressaoNFe::DefinirVisualizador([&](const QString& pdf, const QString&) { vistos << pdf; });
        AbrirComTresItens();
        const int venda = tela->Venda().Codigo();
        dialogos.clear();
        PagarEConcluir();
        ImpressaoNFe::DefinirVisualizador({});
        const QString pdf = QStringLiteral("PDF/Pedido %1.pdf").arg(venda, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(vistos.size(), c.visto ? 1 : 0);
        if (c.visto && !vistos.isEmpty()) EXPECT_TRUE(vistos[0].endsWith(pdf)) << vistos[0].toStdString();
        EXPECT_TRUE(QFile::exists(PastaDoPrograma::Arquivo(pdf)));
        EXPECT_EQ(dialogos.filter("Nenhuma impressora configurada").size(), c.semImpressora ? 1 : 0) << dialogos.join('\n').toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '/' || FLAG_NFCE || FORMA_PAGAMENTO from VENDAS_MASTER where CODIGO = %1")
                            .arg(venda)),
                  "F/N|DINHEIRO:30,00|");
        EXPECT_TRUE(Impresso().isEmpty()) << "nada na bobina ESC/POS";
    }
}

namespace {
// The card lines through this computer's card terminal, as the program wires
// it at start-up, against the card-network manager simulated on loopback.
class CartaoNoTerminal : public TelaPagamento {
protected:
    void SetUp() override {
        TelaPagamento::SetUp();
        Sql(QStringLiteral("update VENDAS_TERMINAIS set USA_TEF = 'S', TEF_GERENCIADOR = 1, TEF_SERVIDOR_PROD = '%1' where NOME = "
                           "'CAIXA-01'")
                .arg(terminal.Endereco()));
        Sql("update FORMA_PAGAMENTO set USA_TEF = 'S', TIPO_FINANCIAMENTOTEF = 1 where CODIGO = 2");
        vizinhos = ServicosVizinhos();
        InstalarServicosPDV(*dados);
        InstalarDialogosTef(*dados);
    }
    void TearDown() override {
        DescartarTef();
        ServicosVizinhos() = vizinhos;
        DefinirOperadorTef({});
        TelaPagamento::TearDown();
    }
    // The whole sale (22,40) on the credit card, concluded with F10 and, when
    // the card went through, finished without a note by F6.
    void PagarNoCartao() {
        PagarCom([&](TfrmFechaVenda* f) {
            Valor(f, "22,40");
            Tecla(f, Qt::Key_C);
            Tecla(f, Qt::Key_F10, f);
            if (f->PageControl1->currentWidget() == f->TabFinaliza) Tecla(f, Qt::Key_F6, f);
        });
    }
    QString LinhaDoCartao(int venda) {
        return Texto(QStringLiteral("select coalesce(trim(NSU), '-') || '|' || coalesce(trim(INDICE), '-') || '|' || "
                                    "coalesce(FEZ_TEF, 'N') || '|' || coalesce(trim(REDECNPJ), '-') from VENDAS_FPG where "
                                    "VENDAS_MASTER = %1 and ID_FORMA = 2 and VALOR > 0")
                         .arg(venda));
    }
    QString Situacao(int venda) { return Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)); }
    TTerminalTefSimulado terminal;
    TServicosVizinhos vizinhos;
};
}

// Approved at the terminal: the line carries the transaction, the sale
// finishes, and only then is the transaction confirmed.
TEST_F(CartaoNoTerminal, AprovadoGravaNaLinhaEConfirmaAoFinalizar) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarNoCartao();
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(terminal.Recebidos(), (QStringList{"iniciar", "pagar 224000 cartao credito 1 1", "confirmar 1001 PWCNF_CNF_AUTO"}));
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_EQ(LinhaDoCartao(venda), "1001|03|S|01027058000191");
    EXPECT_EQ(Situacao(venda), "F");
    // The terminal's progress window went away with the payment.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("FrmTef") && w->isVisible());
}

// The manager refuses the confirmation: the transaction is undone and the
// cashier is told the card was not charged.
TEST_F(CartaoNoTerminal, ConfirmacaoRecusadaDesfazEAvisa) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    terminal.RecusarProximaTerceira();
    AbrirComTresItens();
    PagarNoCartao();
    EXPECT_EQ(terminal.Recebidos(), (QStringList{"iniciar", "pagar 224000 cartao credito 1 1", "confirmar 1001 PWCNF_CNF_AUTO",
                                                 "desfazer 1001 PWCNF_REV_MANU_AUT"}));
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_FALSE(dialogos.filter(QString::fromUtf8("Falha / A confirmação do pagamento no cartão falhou: TRANSACAO NAO ENCONTRADA")).isEmpty())
        << dialogos.join(" ; ").toStdString();
}

// Refused at the terminal: the close stops with the cashier told, the line
// unpaid and the sale open.
TEST_F(CartaoNoTerminal, RecusadoInterrompeSemGravarNada) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Recusar);
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    PagarNoCartao();
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção / A transação TEF falhou. A finalização da venda foi interrompida.")))
        << dialogos.join(" ; ").toStdString();
    EXPECT_EQ(terminal.Recebidos(), (QStringList{"iniciar", "pagar 224000 cartao credito 1 1"}));
    EXPECT_EQ(LinhaDoCartao(venda), "-|-|N|-");
    EXPECT_NE(Situacao(venda), "F");
}

// A run that died after the approval left the line paid and the answer
// unconfirmed in the terminal's folder. Concluding the sale again starts the
// terminal first: the dead run's transaction is undone as a power failure,
// its line freed and charged again, and the new one confirmed.
TEST_F(CartaoNoTerminal, CartaoDeixadoPorExecucaoQueMorreuEDesfeitoECobradoDeNovo) {
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, NSU, INDICE, REDE, FEZ_TEF) values "
                       "(900, %1, 2, 'C', 22.40, '777', '03', 'REDE SIMULADA', 'S')")
            .arg(venda));
    TRespostaSalva deixada;
    deixada.Arquivo = QStringLiteral("777.tef");
    deixada.Cabecalho = QStringLiteral("CRT");
    deixada.PrecisaConfirmar = true;
    deixada.NumeroRequisicao = 500777;
    deixada.NSU = QStringLiteral("777");
    deixada.Rede = QStringLiteral("REDE SIMULADA");
    GravarRespostaSalva(PastaDoPrograma::Arquivo(QStringLiteral("tef/PGWeb/")), deixada);
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    PagarCom([&](TfrmFechaVenda* f) {
        Tecla(f, Qt::Key_F10, f);
        if (f->PageControl1->currentWidget() == f->TabFinaliza) Tecla(f, Qt::Key_F6, f);
    });
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(terminal.Recebidos(), (QStringList{"iniciar", "desfazer 777 PWCNF_REV_PWR_AUT", "pagar 224000 cartao credito 1 1",
                                                 "confirmar 1001 PWCNF_CNF_AUTO"}));
    EXPECT_TRUE(LerRespostasSalvas(PastaDoPrograma::Arquivo(QStringLiteral("tef/PGWeb/"))).isEmpty());
    EXPECT_EQ(LinhaDoCartao(venda), "1001|03|S|01027058000191");
    EXPECT_EQ(Situacao(venda), "F");
}

// The database's disk fills with the sale on the till: F7 tells the cashier
// in Portuguese that the server's disk is full and the sale is kept, not the
// engine's text, and the till is back at once; with space again the payment
// takes the same sale.
TEST_F(TelaPagamento, DiscoCheioAoAbrirOPagamentoDizEmPortuguesEAVendaSegue) {
    TDiscoPequeno disco;
    dados->Conexao.Desconectar();
    const QString loja = disco.Montar(NaPasta("disco"), banco->Arquivo());
    if (loja.isEmpty()) GTEST_SKIP() << "sem permissao para montar um disco pequeno (o teste roda como root)";
    struct TDesmontar {
        TDados& d;
        TDiscoPequeno& disco;
        ~TDesmontar() {
            TConexao::GuardaDeAnexo = {};
            d.Conexao.Desconectar();
            disco.Desmontar();
        }
    } desmontar{*dados, disco};
    dados->Conexao.Params.Definir("Database", loja);
    InstalarGanchoErro();
    InstalarRecuperacaoESentinela(*dados);
    dados->Conexao.Conectar();
    dados->Ganchos.CriarRecuperacao(*dados);
    AbrirComTresItens();
    const int venda = tela->Venda().Codigo();
    {
        TConexao minha;
        minha.Params = dados->Conexao.Params;
        minha.Conectar();
        disco.Encher(minha);
    }
    dialogos.clear();
    // Should the window stay in its loop hidden, it is shown again and
    // closed from here, so the test fails instead of hanging (a hidden
    // dialog cannot be closed).
    bool ficouPreso = false;
    QTimer::singleShot(20000, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmFechaVenda*>(w)) {
                ficouPreso = true;
                f->FSairSemPerguntar = true;
                f->show();
                if (f->isVisible()) f->done(QDialog::Rejected);
            }
    });
    Tecla(Qt::Key_F7);
    EXPECT_FALSE(ficouPreso) << "o caixa ficou preso na tela de pagamento escondida";
    ASSERT_FALSE(dialogos.filter(QString::fromUtf8("O disco do servidor do banco de dados está cheio")).isEmpty())
        << dialogos.join('\n').toStdString();
    EXPECT_FALSE(dialogos.filter(QString::fromUtf8("a venda em andamento inclusive) continua guardado")).isEmpty());
    for (const QString& d : dialogos) {
        EXPECT_FALSE(d.contains("No space")) << d.toStdString();
        EXPECT_FALSE(d.contains("I/O error")) << d.toStdString();
    }
    SemOInglesDoBanco();
    // Space again: the same sale goes to the payment with its three items.
    ASSERT_TRUE(disco.Liberar());
    EXPECT_EQ(tela->Venda().Codigo(), venda);
    ASSERT_EQ(tela->Venda().Linhas(), 3);
    int linhas = 0;
    PagarCom([&](TfrmFechaVenda* f) { linhas = f->FLinhas.size(); });
    EXPECT_GT(linhas, 0) << "a tela de pagamento nao montou as formas";
}
