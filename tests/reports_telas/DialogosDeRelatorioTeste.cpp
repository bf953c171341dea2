// The report dialogs opened by their menu items over one small shop: each
// prints its report, refuses bad input in Portuguese, and the rules that
// used to leave rows out (a "%" on "all", a company code range, the NF-e's
// direction read from the CFOP) count them.
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "reports/dialogos/DialogosDeRelatorio.h"
#include "reports/telas/FrmParRelatorio.h"
#include "registers/telas/FrmPessoas.h"
#include "reports/telas/RegistroRelatorios.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
class DialogosDeRelatorio_ : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        Loja();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        GanchosRelatorio().Exibir = [this](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) { relatorio = LerTexto(caminho); };
        RegistrarTelasRelatorios(registro);
        registro.InstalarLayouts();
    }
    void TearDown() override {
        GanchosRelatorio().Exibir = {};
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& s) { ExecutarSql(dados.Conexao, s); }
    void Pessoa(int codigo, const QString& razao, const QString& fantasia, bool cliente, const QString& nascimento) {
        Sql(QStringLiteral("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                           "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, DT_NASC) VALUES (1, %1, 'FISICA', "
                           "'1', '', '%2', '%3', 'R', '1', 'B', 1, 'M', 'PA', '1', '2020-01-01', '%4', '%5', 'N', 'N', 'N', 'N', 'S', '%6')")
                .arg(codigo).arg(razao, fantasia, cliente ? "S" : "N", cliente ? "N" : "S", nascimento));
    }
    // One shop's November: a till sale of company 1 with customer and seller,
    // one of company 101 with neither, NF-e in and out, an NFC-e, a purchase,
    // the cash book, titles, a quote and the till's movement.
    void Loja() {
        Sql("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA', 'LOJA', 3)");
        Sql("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (101, 'FILIAL', 'FILIAL', 3)");
        Pessoa(5, "MARIA CLIENTE", "MARIA", true, "1990-12-25");
        Pessoa(8, "LUZ SA", "LUZ", false, "1980-01-05");
        Pessoa(9, "ANA JULHO", "ANA", true, "1985-07-14");
        Sql("INSERT INTO VENDEDORES (CODIGO, NOME, CMA, CMP) VALUES (3, 'JOAO VENDEDOR', 0, 5)");
        Sql("INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'BEBIDAS', 'S')");
        Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, ATIVO, DATA_PRECO, "
            "TRIBUTACAO_MONOFASICA, LOCALIZACAO) VALUES (1, 1, 'CAFE MOIDO', 1, 'UN', '2020-01-01', 10, 15, 'S', '2026-11-05', 'S', 'A1')");
        Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, ATIVO) "
            "VALUES (2, 2, 'PRODUTO DA OUTRA LOJA', 1, 'UN', '2020-01-01', 1, 'S')");
        Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SUBTOTAL, SITUACAO, FKEMPRESA, ID_CLIENTE, FK_VENDEDOR) "
            "VALUES (1, '2026-11-10', '2026-11-10', 30, 30, 'F', 1, 5, 3)");
        Sql("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
            "VALUES (1, 1, 1, 1, 2, 15, 30, 30, 'F')");
        Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SUBTOTAL, SITUACAO, FKEMPRESA) "
            "VALUES (2, '2026-11-11', '2026-11-11', 15, 15, 'F', 101)");
        Sql("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
            "VALUES (2, 2, 1, 1, 1, 15, 15, 15, 'F')");
        Sql("INSERT INTO FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) VALUES (901, 'VALE DA CASA', 'V')");
        Sql("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, SITUACAO, TOTAL) VALUES (1, 1, 901, 'V', 'F', 30)");
        Sql("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (901, 'CAIXA GERAL', 'X')");
        Sql("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (902, 'PDV 01', 'S')");
        Sql("INSERT INTO PLANO (CODIGO, DESCRICAO, DC) VALUES (901, 'RECEITA DE VENDAS', 'C')");
        Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKCONTA, FKPLANO, HISTORICO, ENTRADA, SAIDA, EMPRESA, ECARTAO) "
            "VALUES (1, '2026-11-10', 901, 901, 'VENDA BALCAO', 30, 0, 1, 'C')");
        Sql("INSERT INTO CRECEBER (CODIGO, DATA, FKCLIENTE, DTVENCIMENTO, HISTORICO, SITUACAO, FKEMPRESA, VALOR, VL_RESTANTE, TIPO) "
            "VALUES (1, '2026-11-10', 5, '2026-11-15', 'PARCELA SEM DOCUMENTO', 'A', 101, 50, 50, 'R')");
        Sql("INSERT INTO CPAGAR (CODIGO, DATA, FKFORNECE, DTVENCIMENTO, HISTORICO, VALOR, VL_RESTANTE, SITUACAO, FKEMPRESA) "
            "VALUES (1, '2026-11-03', 8, '2026-11-25', 'CONTA DE LUZ', 80, 80, 'A', 1)");
        Sql("INSERT INTO USUARIOS (CODIGO, LOGIN, ATIVO) VALUES (77, 'OPERADOR77', 'S')");
        Sql("INSERT INTO CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, DATA, HORA, ENTRADA, FKVENDA) "
            "VALUES (1, 902, 77, 'VENDA 1 NO PDV', '2026-11-20', '09:00', 30, 1)");
        Sql("INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, NR_NOTA, STATUS, GERA_CP, GERA_ES, AJUSTA_PC, "
            "AJUSTA_PV, EHFISCAL, LEUXML) VALUES (40, 1, '2026-11-05', '2026-11-04', 8, '123', 'F', 'N', 'S', 'N', 'N', 'S', 'N')");
        Sql("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, QTD, E_MEDIO, VL_UNITARIO, VL_ITEM, TOTAL) "
            "VALUES (1, 40, 1, 1, '1102', 1, '000', 10, 10, 10, 100, 100)");
        Sql("INSERT INTO ORCAMENTO (CODIGO, DATA, FKVENDEDOR, FK_CLIENTE, CLIENTE, TOTAL, FKEMPRESA) "
            "VALUES (1, '2026-11-12', 3, 5, 'MARIA CLIENTE', 45, 1)");
        // A supplier's note typed in (an entry) and a sale by NF-e with the seller.
        Sql("INSERT INTO NFE_MASTER (CODIGO, NUMERO, FKEMPRESA, DATA_EMISSAO, TOTAL, SUBTOTAL, SITUACAO, MOVIMENTO, FINALIDADE, GERA_ES) "
            "VALUES (1, 7001, 1, '2026-11-08', 40, 40, '2', 'E', '1', 'S')");
        Sql("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, VL_OPERACAO, CFOP, CST, GERA_ES) "
            "VALUES (1, 1, 1, 1, 4, 10, 40, 40, '1102', '000', 'S')");
        Sql("INSERT INTO NFE_MASTER (CODIGO, NUMERO, FKEMPRESA, ID_EMITENTE, DATA_EMISSAO, TOTAL, SUBTOTAL, SITUACAO, MOVIMENTO, "
            "FINALIDADE, GERA_ES, FK_VENDEDOR, ID_CLIENTE) VALUES (2, 7002, 1, 1, '2026-11-09', 20, 20, '2', 'S', '1', 'S', 3, 5)");
        Sql("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, VL_OPERACAO, CFOP, CST, GERA_ES) "
            "VALUES (2, 2, 1, 1, 1, 20, 20, 20, '5102', '000', 'S')");
        Sql("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, MODELO, FKEMPRESA, DATA_EMISSAO, TOTAL, SITUACAO) "
            "VALUES (1, 9001, '65', 1, '2026-11-10', 30, 'T')");
        Sql("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, CFOP, CSOSN) "
            "VALUES (1, 1, 1, 1, 2, 15, 30, '5102', '102')");
        Sql("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, TRANSACAO) VALUES (1, 1, '2026-11-06', 'S', 1, 1, 'PERDA')");
        Sql("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, TRANSACAO) VALUES (2, 2, '2026-11-06', 'E', 5, 5, 'AJUSTE')");
    }
    std::unique_ptr<TfrmParRelatorio> Abrir(const QString& item) {
        const TTelaRegistrada* t = registro.Achar(item);
        if (!t) return {};
        return std::unique_ptr<TfrmParRelatorio>(dynamic_cast<TfrmParRelatorio*>(t->fabrica(TContextoTela{dados, item, nullptr})));
    }
    void Imprimir(TfrmParRelatorio& tela) {
        dialogos.clear();
        relatorio.clear();
        QTest::keyClick(&tela, Qt::Key_F4);
    }
    TBancoMigrado banco;
    TDados dados;
    TRegistroShell registro;
    QStringList dialogos;
    QString relatorio;
};

struct TCasoDialogo {
    const char* item;
    QStringList esperado;     // in the report
    QStringList ausente = {}; // never in it
    std::function<void(TfrmParRelatorio&)> ajustar = {};
};

void Escolha(TfrmParRelatorio& t, const char* campo, const char* texto) {
    QComboBox* cb = t.Consulta(QString::fromUtf8(campo));
    ASSERT_NE(cb, nullptr) << campo;
    cb->setCurrentIndex(cb->findText(QString::fromUtf8(texto)));
    ASSERT_GE(cb->currentIndex(), 0) << texto;
}

const QList<TCasoDialogo> Casos = {
    {"MnRelatoriodeLivroCaixa", {"Livro Caixa", "VENDA BALCAO", "Saldo do período"}},
    // "<Todos>": every title of the table, the one without a document and of company 101 too.
    {"MnRelatoriodeContasReceber", {"PARCELA SEM DOCUMENTO", "&lt;TODO O PERÍODO&gt;", "MARIA CLIENTE"}},
    {"MnRelatoriodeContasPagar", {"CONTA DE LUZ", "LUZ SA"}},
    {"MnDiariodeCaixa", {"VENDA 1 NO PDV", "OPERADOR77", "DATA:20/11/2026"}},
    {"MnFluxodeCaixa", {"CAIXA GERAL", "CONTAS A RECEBER", "CONTAS A PAGAR", "50,00"}},
    {"MnBalancoFinanceiro", {"CONTAS À PAGAR", "CONTA DE LUZ - LUZ", "CAIXA E BANCOS"}},
    {"MnRelatoriodeCartao", {"VENDA BALCAO"}},
    {"MnRelatorioporPlanodeContas", {"RECEITA DE VENDAS"}},
    {"MnHistoricoProdutos", {"CAFE MOIDO", "NFE - ENTRADA", "COMPRA", "ACERTO ESTOQUE - SAÍDA"}},
    {"MnProdutosMaisVendidos", {"1 PRODUTOS MAIS VENDIDOS", "CAFE MOIDO"}},
    {"MnProdutosmenosvendidos", {"1 PRODUTOS MENOS VENDIDOS", "CAFE MOIDO"}},
    {"MnProdutosmaislucrativos", {"1 PRODUTOS MAIS LUCRATIVOS", "CAFE MOIDO"}},
    {"MnProdutosmenoslucrativos", {"1 PRODUTOS MENOS LUCRATIVOS", "CAFE MOIDO"}},
    {"ProdutosLucratividades1", {"LUCRATIVIDADE DE PRODUTOS", "CAFE MOIDO", "Margem %"}},
    // Both sales of the month, the one without customer or seller too: 3 units.
    {"MnRelvendaProd", {"CAFE MOIDO", "45,00"}},
    {"MnRelVendasProdClie", {"MARIA CLIENTE", "CAFE MOIDO"}},
    {"MnRelVendasProdVdd", {"JOAO VENDEDOR", "CAFE MOIDO"}},
    {"MnRelProdPrecoAlterados", {"CAFE MOIDO", "A1"}, {"PRODUTO DA OUTRA LOJA"}},
    {"MnListagemdeVendas", {"Histórico de Vendas", "MARIA CLIENTE", "7002"}},
    {"MnHistoricodeVendas", {"Vendas por Cliente", "MARIA CLIENTE"}},
    {"MnHistoricodeVendas2", {"Vendas por Vendedor", "JOAO VENDEDOR"}},
    {"MnListagemdeCompras", {"Histórico de Compras", "LUZ SA", "123"}},
    {"MnHistoricodeCompras", {"LUZ SA"}},
    {"MnListadeOrcamento", {"Histórico de Orçamentos", "MARIA CLIENTE", "45,00"}},
    {"MnMapadeAnaliseFinanceira", {"VALE DA CASA", "30,00"}},
    // CMA 0, CMP 5: 5 % of the sale's 30,00 and of the NF-e's 20,00.
    {"MnComissaodeVendedores", {"JOAO VENDEDOR", "2,50"}},
    {"MnListaAniver",
     {"MARIA CLIENTE", "LUZ SA"},
     {"ANA JULHO"},
     [](TfrmParRelatorio& t) {
         t.MaskInicio->SetData(QDate(2026, 12, 20));
         t.MaskFim->SetData(QDate(2027, 1, 10));
         QTest::mouseClick(t.findChild<QPushButton*>(QStringLiteral("btnFiltrar")), Qt::LeftButton);
         EXPECT_EQ(t.grdResultado->rowCount(), 2);
     }},
    // The NF-e typed in is an entry; the other company's adjustment is not here.
    {"MnRelEstoqueFiscal", {"CAFE MOIDO", "NFE ENTRADA"}, {"PRODUTO DA OUTRA LOJA"},
     [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "Detalhado"); }},
    {"MnRelVendasCFOPCSOSN1", {"5102", "102", "CSOSN"}},
    {"MnRelaVdProdMono", {"CAFE MOIDO"}},
    {"MnInventarioporCSOSN", {"COMPRA", "NFCE", "Lista CSOSN/CST Ref:01/11/2026 até 30/11/2026"}},
    // The other level or source of each member that has one.
    {"MnRelatoriodeContasReceber", {"PARCELA SEM DOCUMENTO", "Vencimento DE 01/11/2026 ATÉ 20/11/2026"}, {},
     [](TfrmParRelatorio& t) {
         Escolha(t, "cbSituacao", "Atrasadas");
         Escolha(t, "cbTipoPeriodo", "Vencimento");
     }},
    {"MnRelatoriodeContasPagar", {"CONTA DE LUZ"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbSituacao", "À Pagar"); }},
    {"MnRelatoriodeContasPagar", {"Pagamento DE 01/11/2026 ATÉ 20/11/2026"}, {"CONTA DE LUZ"},
     [](TfrmParRelatorio& t) { Escolha(t, "cbTipoPeriodo", "Pagamento"); }},
    {"MnRelatoriodeContasReceber", {"Recebimento DE 01/11/2026 ATÉ 20/11/2026"}, {"PARCELA SEM DOCUMENTO"},
     [](TfrmParRelatorio& t) { Escolha(t, "cbTipoPeriodo", "Recebimento"); }},
    {"MnRelatoriodeContasPagar", {"Relatório de Contas a Pagar"}, {"CONTA DE LUZ"}, [](TfrmParRelatorio& t) { Escolha(t, "cbSituacao", "Pagas"); }},
    {"MnRelatoriodeCartao", {"PARCELA SEM DOCUMENTO"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbLocal", "CONTAS À RECEBER"); }},
    {"MnRelatorioporPlanodeContas", {"VENDA BALCAO", "RECEITA DE VENDAS"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "DETALHADO"); }},
    {"MnRelvendaProd", {"CAFE MOIDO", "45,00"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "Detalhado"); }},
    {"MnRelVendasProdClie", {"MARIA CLIENTE", "BEBIDAS"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "Detalhado"); }},
    {"MnRelVendasProdVdd", {"JOAO VENDEDOR"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "Detalhado"); }},
    {"MnListagemdeVendas", {"CAFE MOIDO", "7002"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cpTipo", "DETALHADO"); }},
    {"MnListagemdeCompras", {"CAFE MOIDO", "LUZ SA"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cpTipo", "DETALHADO"); }},
    {"MnMapadeAnaliseFinanceira", {"VALE DA CASA", "10/11/2026"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "DETALHADO"); }},
    {"MnComissaodeVendedores", {"JOAO VENDEDOR", "1,50", "1,00"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "Detalhado"); }},
    {"MnRelaVdProdMono", {"CAFE MOIDO", "9001", "7002"}, {}, [](TfrmParRelatorio& t) { Escolha(t, "cbTipo", "Detalhado"); }},
    {"MnRelEstoqueFiscal", {"CAFE MOIDO"}, {"PRODUTO DA OUTRA LOJA"}, [](TfrmParRelatorio& t) { Escolha(t, "cbOpcao", "Positivo"); }},
};

TEST_F(DialogosDeRelatorio_, CadaDialogoAbrePeloMenuEImprimeOSeuRelatorio) {
    QStringList semCaso;
    for (const TDialogoRel& d : DialogosDeRelatorio()) {
        bool tem = false;
        for (const TCasoDialogo& c : Casos) tem = tem || d.item == QLatin1String(c.item);
        if (!tem) semCaso << d.item;
    }
    EXPECT_TRUE(semCaso.isEmpty()) << semCaso.join(' ').toStdString();
    for (const TCasoDialogo& c : Casos) {
        SCOPED_TRACE(c.item);
        auto tela = Abrir(QString::fromUtf8(c.item));
        ASSERT_NE(tela, nullptr);
        if (tela->chkPeriodo) tela->chkPeriodo->setChecked(true);
        if (c.ajustar) c.ajustar(*tela);
        Imprimir(*tela);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
        for (const QString& t : c.esperado) EXPECT_TRUE(relatorio.contains(t)) << t.toStdString() << "\n" << relatorio.right(3000).toStdString();
        for (const QString& t : c.ausente) EXPECT_FALSE(relatorio.contains(t)) << t.toStdString();
    }
}

// The formats each printed report offers to save itself as, in the page's
// order; the history and cash-book listings offer none.
TEST_F(DialogosDeRelatorio_, CadaRelatorioOfereceOsSeusFormatosParaSalvar) {
    struct Caso { const char* item; QStringList formatos; std::function<void(TfrmParRelatorio&)> ajustar = {}; };
    const Caso casos[] = {
        {"MnListaAniver", {"csv", "xlsx", "xml", "rtf", "pdf"},
         [](TfrmParRelatorio& t) {
             t.MaskInicio->SetData(QDate(2026, 12, 20));
             t.MaskFim->SetData(QDate(2027, 1, 10));
             QTest::mouseClick(t.findChild<QPushButton*>(QStringLiteral("btnFiltrar")), Qt::LeftButton);
         }},
        {"MnListadeOrcamento", {"pdf"}},
        {"MnMapadeAnaliseFinanceira", {"pdf", "xlsx"}},
        {"MnDiariodeCaixa", {"pdf", "xlsx"}},
        {"MnRelatorioporPlanodeContas", {"pdf", "xlsx"}},
        {"MnRelatoriodeContasPagar", {"pdf"}},
        {"MnProdutosMaisVendidos", {"pdf"}},
        {"MnRelvendaProd", {"pdf", "xlsx"}},
        {"MnRelEstoqueFiscal", {"pdf", "xlsx"}},
        {"MnRelatoriodeLivroCaixa", {}},
        {"MnHistoricodeVendas", {}},
    };
    static const QRegularExpression botao(QStringLiteral("id=\"exp-([a-z]+)\""));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.item);
        auto tela = Abrir(QString::fromUtf8(k.item));
        ASSERT_NE(tela, nullptr);
        if (tela->chkPeriodo) tela->chkPeriodo->setChecked(true);
        if (k.ajustar) k.ajustar(*tela);
        Imprimir(*tela);
        ASSERT_FALSE(relatorio.isEmpty()) << dialogos.join('\n').toStdString();
        QStringList achados;
        for (auto it = botao.globalMatch(relatorio); it.hasNext();) achados << it.next().captured(1);
        EXPECT_EQ(achados, k.formatos) << achados.join(' ').toStdString();
        EXPECT_EQ(relatorio.contains(QStringLiteral("id=\"dados-exportacao\"")), !k.formatos.isEmpty());
    }
}

TEST_F(DialogosDeRelatorio_, DatasRecusadasEmPortuguesENadaSeImprime) {
    for (const TDialogoRel& d : DialogosDeRelatorio()) {
        if (d.periodo == TPeriodoRel::Nenhum) continue;
        SCOPED_TRACE(d.item.toStdString());
        auto tela = Abrir(d.item);
        ASSERT_NE(tela, nullptr);
        if (tela->chkPeriodo) tela->chkPeriodo->setChecked(true);
        tela->MaskInicio->Limpar();
        Imprimir(*tela);
        ASSERT_EQ(dialogos.size(), 1);
        EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Falta preencher | Informe "))) << dialogos[0].toStdString();
        EXPECT_TRUE(relatorio.isEmpty());
        if (d.periodo == TPeriodoRel::UmaData) continue;
        tela->MaskInicio->SetData(tela->MaskFim->Data().addDays(1));
        Imprimir(*tela);
        EXPECT_EQ(dialogos, QStringList{QStringLiteral("Falta preencher | A data inicial do período é depois da final.")});
        EXPECT_TRUE(relatorio.isEmpty());
    }
}

TEST_F(DialogosDeRelatorio_, NumeroDeProdutosEMargemRecusados) {
    const QStringList ruins = {QStringLiteral("abc"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("999999999"),
                               QString::fromUtf8("１２"), QStringLiteral("1,5"), QString()};
    for (const char* item : {"MnProdutosMaisVendidos", "MnProdutosmaislucrativos", "ProdutosLucratividades1"}) {
        auto tela = Abrir(QString::fromUtf8(item));
        ASSERT_NE(tela, nullptr);
        const bool temQtd = tela->Digitado(QStringLiteral("edtQtd")) != nullptr;
        QLineEdit* campo = temQtd ? tela->Digitado(QStringLiteral("edtQtd")) : tela->Digitado(QStringLiteral("edtMargem"));
        for (const QString& r : ruins) {
            if (!temQtd && r == QLatin1String("0")) continue;  // a margin of 0 is fine
            SCOPED_TRACE(std::string(item) + " " + r.toStdString());
            campo->setText(r);
            Imprimir(*tela);
            ASSERT_EQ(dialogos.size(), 1);
            EXPECT_TRUE(dialogos[0].contains(QStringLiteral("digite um número inteiro"))) << dialogos[0].toStdString();
            EXPECT_TRUE(relatorio.isEmpty());
        }
    }
}

// A till's quantity ranked by value over all time: the company-101 sale counts.
TEST_F(DialogosDeRelatorio_, MaisVendidosPorValorSemPeriodo) {
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, ATIVO) "
        "VALUES (3, 1, 'ACUCAR', 1, 'UN', '2020-01-01', 0, 'S')");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (3, '2020-01-10', '2020-01-10', 40, 'F', 1)");
    Sql("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
        "VALUES (3, 3, 1, 3, 10, 4, 40, 40, 'F')");
    auto tela = Abrir(QStringLiteral("MnProdutosMaisVendidos"));
    Escolha(*tela, "cbOrdem", "Valor");
    Imprimir(*tela);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("CAFE MOIDO")));  // 45,00 against 40,00
    EXPECT_FALSE(relatorio.contains(QStringLiteral("ACUCAR")));
    tela->Digitado(QStringLiteral("edtQtd"))->setText(QStringLiteral("1"));
    Escolha(*tela, "cbOrdem", "Quantidade");
    Imprimir(*tela);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("ACUCAR")));  // 10 units, from 2020: no date condition
    EXPECT_TRUE(relatorio.contains(QStringLiteral("TODOS")));
    // A cost of 0: margin 0 and the "-" sign for a margin asked above 0.
    auto lucro = Abrir(QStringLiteral("MnProdutosmaislucrativos"));
    Imprimir(*lucro);  // the most profit: 40,00 of a product that cost nothing
    EXPECT_TRUE(relatorio.contains(QStringLiteral("ACUCAR"))) << relatorio.right(2000).toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral(">0,00%</td><td data-l=\"\" class=\"cen\">-</td>")));
}

TEST_F(DialogosDeRelatorio_, TotaisDaLucratividadeCobremOPeriodoDaLista) {
    auto tela = Abrir(QStringLiteral("ProdutosLucratividades1"));
    tela->MaskInicio->SetData(QDate(2026, 11, 11));
    tela->MaskFim->SetData(QDate(2026, 11, 11));
    Imprimir(*tela);  // box clear: all time, the list and the totals alike
    EXPECT_TRUE(relatorio.contains(QStringLiteral("45,00"))) << relatorio.right(2000).toStdString();
    tela->chkPeriodo->setChecked(true);
    Imprimir(*tela);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("15,00")));
    EXPECT_FALSE(relatorio.contains(QStringLiteral("45,00")));
}

// The history's dates are typed only with "Filtrar por período" ticked; a
// seller's history ignores whatever the hidden customer list holds.
TEST_F(DialogosDeRelatorio_, HistoricoDeVendasDatasComACaixaEListaEscondidaIgnorada) {
    auto tela = Abrir(QStringLiteral("MnHistoricodeVendas2"));
    EXPECT_FALSE(tela->MaskInicio->isEnabled());
    tela->chkPeriodo->setChecked(true);
    EXPECT_TRUE(tela->MaskInicio->isEnabled() && tela->MaskFim->isEnabled());
    EXPECT_EQ(tela->Consulta(QStringLiteral("cpCliente")), nullptr);
    Imprimir(*tela);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("JOAO VENDEDOR")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Período: 01/11/2026 a 20/11/2026")));
}

// The balance before the period counts every account, tills too; the
// company that hides it prints only the period's.
TEST_F(DialogosDeRelatorio_, LivroCaixaSaldoAnteriorEOcultoPelaEmpresa) {
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKCONTA, HISTORICO, ENTRADA, SAIDA, EMPRESA) VALUES (2, '2026-10-05', 901, 'OUTUBRO', 20, 0, 1)");
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKCONTA, HISTORICO, ENTRADA, SAIDA, EMPRESA) VALUES (3, '2026-10-06', 902, 'NO PDV', 5, 0, 1)");
    auto tela = Abrir(QStringLiteral("MnRelatoriodeLivroCaixa"));
    tela->chkPeriodo->setChecked(true);
    Imprimir(*tela);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("<span>Saldo anterior</span><span>25,00</span>"))) << relatorio.right(1500).toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("<span>Saldo do período</span><span>55,00</span>")));
    EXPECT_FALSE(relatorio.contains(QStringLiteral("OUTUBRO")));
    Sql("UPDATE EMPRESA SET OCULTAR_SALDO_ANTERIOR = 'S' WHERE CODIGO = 1");
    Imprimir(*tela);
    EXPECT_FALSE(relatorio.contains(QStringLiteral("Saldo anterior")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Saldo do período")));
}

TEST_F(DialogosDeRelatorio_, LivroCaixaSemLancamentoNadaParaImprimir) {
    auto tela = Abrir(QStringLiteral("MnRelatoriodeLivroCaixa"));
    tela->chkPeriodo->setChecked(true);
    tela->MaskInicio->SetData(QDate(2026, 11, 15));
    Imprimir(*tela);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral(
                            "Nada para imprimir | Nenhum lançamento no filtro escolhido. Troque o período, a conta ou o plano e imprima de novo.")});
    EXPECT_TRUE(relatorio.isEmpty());
}

// While the cash book runs its print button is off (a second F4 starts
// nothing) and the viewer or the message shows without the wait cursor;
// the button comes back however the run ends, a lost connection too.
TEST_F(DialogosDeRelatorio_, LivroCaixaBotaoDesligadoDuranteAImpressao) {
    struct TCaso {
        const char* nome;
        QDate inicio;
        bool desconectar;
        const char* mostrado;  // what showed first; empty: the dialog's own failure message
    };
    const TCaso casos[] = {
        {"com lançamentos", QDate(2026, 11, 1), false, "relatorio"},
        {"sem lançamentos", QDate(2026, 11, 15), false, "Nada para imprimir"},
        {"conexão perdida", QDate(2026, 11, 1), true, ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto tela = Abrir(QStringLiteral("MnRelatoriodeLivroCaixa"));
        ASSERT_NE(tela->btnImprimir, nullptr);
        tela->chkPeriodo->setChecked(true);
        tela->MaskInicio->SetData(c.inicio);
        QStringList vistos;
        int execucoes = 0;
        const auto anotar = [&](const QString& oQue) {
            ++execucoes;
            vistos << QStringLiteral("%1 botão=%2 cursor=%3")
                          .arg(oQue, tela->btnImprimir->isEnabled() ? "ligado" : "desligado",
                               QApplication::overrideCursor() ? "espera" : "normal");
            // A second F4 while the run shows its result; after a failure
            // the run is over and F4 would rightly start another.
            if (!c.desconectar) QTest::keyClick(tela.get(), Qt::Key_F4);
        };
        GanchosRelatorio().Exibir = [&](const QString&, const QString&, const std::function<void()>&, const QString&,
                                        const QString&) { anotar(QStringLiteral("relatorio")); };
        DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
            anotar(p.titulo);
            return TRespostaDialogo{0, {}};
        });
        if (c.desconectar) dados.Conexao.Desconectar();
        QTest::keyClick(tela.get(), Qt::Key_F4);
        EXPECT_EQ(execucoes, 1) << vistos.join('\n').toStdString();
        ASSERT_FALSE(vistos.isEmpty());
        const QString esperado = (*c.mostrado ? QString::fromUtf8(c.mostrado) : tela->windowTitle()) +
                                 (c.desconectar ? QStringLiteral(" botão=ligado cursor=normal") : QStringLiteral(" botão=desligado cursor=normal"));
        EXPECT_EQ(vistos[0].toStdString(), esperado.toStdString());
        EXPECT_TRUE(tela->btnImprimir->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (c.desconectar) dados.Conexao.Conectar();
    }
}

// The sales history reads its lists again each time it comes to the front:
// a customer registered meanwhile shows, the chosen one stays chosen, and
// one no longer listed gives way to "all".
TEST_F(DialogosDeRelatorio_, HistoricoRecarregaAsListasAoVoltarEMantemOEscolhido) {
    auto tela = Abrir(QStringLiteral("MnListagemdeVendas"));
    QComboBox* clientes = tela->Consulta(QStringLiteral("cpCliente"));
    QComboBox* vendedores = tela->Consulta(QStringLiteral("cpVendedor"));
    tela->Escolher(QStringLiteral("cpCliente"), 5);
    tela->Escolher(QStringLiteral("cpVendedor"), 3);
    const auto ativar = [&] {
        QEvent ativacao(QEvent::WindowActivate);
        QApplication::sendEvent(tela.get(), &ativacao);
    };
    Pessoa(12, "BRUNO NOVO", "BRUNO", true, "1991-03-03");
    ativar();
    EXPECT_GE(clientes->findText(QStringLiteral("BRUNO NOVO")), 0);
    EXPECT_EQ(clientes->currentText(), QStringLiteral("MARIA CLIENTE"));
    EXPECT_EQ(clientes->currentData().toInt(), 5);
    EXPECT_EQ(vendedores->currentData().toInt(), 3);
    Sql("UPDATE PESSOA SET CLI = 'N' WHERE CODIGO = 5");
    ativar();
    EXPECT_EQ(clientes->findText(QStringLiteral("MARIA CLIENTE")), -1);
    EXPECT_EQ(clientes->currentIndex(), 0);
    EXPECT_EQ(clientes->currentData().toInt(), 0);
    EXPECT_EQ(vendedores->currentText(), QStringLiteral("JOAO VENDEDOR"));
}

// The history's lists one under the other, each 56 pixels with its label
// above, then the period, then order and level side by side, each half of
// the card; focus on the first look-up, "até" off with the dates.
TEST_F(DialogosDeRelatorio_, HistoricoListasComRotuloAcimaEOrdemENivelLadoALado) {
    auto tela = Abrir(QStringLiteral("MnListagemdeVendas"));
    tela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    const auto emCima = [&](QWidget* w) { return w->mapTo(tela.get(), QPoint(0, 0)); };
    QComboBox* cliente = tela->Consulta(QStringLiteral("cpCliente"));
    QComboBox* vendedor = tela->Consulta(QStringLiteral("cpVendedor"));
    QComboBox* ordem = tela->Consulta(QStringLiteral("cpOrdem"));
    QComboBox* nivel = tela->Consulta(QStringLiteral("cpTipo"));
    EXPECT_EQ(QApplication::focusWidget(), cliente);
    EXPECT_EQ(emCima(vendedor).y() - emCima(cliente).y(), 56);
    EXPECT_EQ(emCima(cliente).x(), emCima(vendedor).x());
    EXPECT_GT(emCima(tela->MaskInicio).y(), emCima(vendedor).y());
    EXPECT_GE(tela->MaskInicio->width(), 100);  // the dates under the box, readable
    EXPECT_GE(tela->MaskFim->width(), 100);
    EXPECT_GT(emCima(ordem).y(), emCima(tela->MaskInicio).y());
    EXPECT_EQ(emCima(ordem).y(), emCima(nivel).y());
    EXPECT_GT(emCima(nivel).x(), emCima(ordem).x() + ordem->width() - 1);
    EXPECT_NEAR(ordem->width(), nivel->width(), 2);
    EXPECT_GT(ordem->width(), tela->width() / 2 - 40);
    for (QLabel* l : tela->findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Cliente")) EXPECT_LT(emCima(l).y(), emCima(cliente).y());
        if (l->text() == QStringLiteral("até")) EXPECT_FALSE(l->isEnabled());
    }
    tela->chkPeriodo->setChecked(true);
    for (QLabel* l : tela->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("até")) EXPECT_TRUE(l->isEnabled());
    EXPECT_LE(tela->height(), 768);
    EXPECT_LE(tela->width(), 1366);
}

// Each company numbers its own groups: the group list holds this company's
// only, so another's group 1 under another name is not offered.
// Groups and products of another company (its group 1 under another name,
// its product 2) stay out of every dialog's look-ups.
TEST_F(DialogosDeRelatorio_, ListaDeGruposSoDaEmpresa) {
    Sql("INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (2, 1, 'FRIOS DA OUTRA LOJA', 'S')");
    Sql("INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (2, 7, 'LIMPEZA DA OUTRA LOJA', 'S')");
    struct Caso { const char* controle; const char* nome; int codigo; };
    const Caso casos[] = {{"cbGrupo", "BEBIDAS", 1}, {"cbProduto", "CAFE MOIDO", 1}};
    for (const Caso& k : casos) {
        int comLista = 0;
        for (const TDialogoRel& d : DialogosDeRelatorio()) {
            auto tela = Abrir(d.item);
            QComboBox* lista = tela ? tela->Consulta(QString::fromLatin1(k.controle)) : nullptr;
            if (!lista) continue;
            SCOPED_TRACE(d.item.toStdString() + " " + k.controle);
            ++comLista;
            QStringList nomes;
            for (int i = 0; i < lista->count(); ++i) nomes << lista->itemText(i);
            EXPECT_EQ(nomes.size(), 2) << nomes.join(" | ").toStdString();
            EXPECT_EQ(lista->findText(QString::fromLatin1(k.nome)), 1);
            EXPECT_EQ(lista->itemData(1).toInt(), k.codigo);
        }
        EXPECT_GT(comLista, 0) << k.controle;
    }
}

TEST_F(DialogosDeRelatorio_, ComissaoVazia) {
    auto tela = Abrir(QStringLiteral("MnComissaodeVendedores"));
    tela->MaskInicio->SetData(QDate(2026, 11, 15));
    Imprimir(*tela);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Nada encontrado | Registros não encontrado.")});
}

TEST_F(DialogosDeRelatorio_, AniversariantesSemNinguemEModeloAusente) {
    auto tela = Abrir(QStringLiteral("MnListaAniver"));
    tela->chkPeriodo->setChecked(true);
    tela->MaskInicio->SetData(QDate(2026, 3, 1));
    tela->MaskFim->SetData(QDate(2026, 3, 31));
    auto* filtrar = tela->findChild<QPushButton*>(QStringLiteral("btnFiltrar"));
    dialogos.clear();
    QTest::mouseClick(filtrar, Qt::LeftButton);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Aniversariantes | Nenhum aniversariante neste período !")});
    Imprimir(*tela);  // an empty grid prints nothing
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(relatorio.isEmpty());
    // Box clear: the last 180 days (from 24/05), which hold 14 July.
    tela->chkPeriodo->setChecked(false);
    QTest::mouseClick(filtrar, Qt::LeftButton);
    EXPECT_EQ(tela->MaskInicio->Data(), QDate(2026, 5, 24));
    ASSERT_EQ(tela->grdResultado->rowCount(), 1);
    EXPECT_EQ(tela->grdResultado->item(0, 1)->text(), QStringLiteral("ANA JULHO"));
    Imprimir(*tela);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("ANA JULHO")));
    // Without its layout the birthday list says so; another member prints nothing and says nothing.
    RemoverLayout(QStringLiteral("RelAniversariante.fr3"));
    RemoverLayout(QStringLiteral("RelDiario.fr3"));
    Imprimir(*tela);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Relação de Aniversariantes | Arquivo Relatório não encontrado!")});
    EXPECT_TRUE(relatorio.isEmpty());
    auto diario = Abrir(QStringLiteral("MnDiariodeCaixa"));
    Imprimir(*diario);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(relatorio.isEmpty());
    registro.InstalarLayouts();
}

TEST(CondicaoAniversario, ViraOAnoQuandoOInicioVemDepoisDoFim) {
    EXPECT_TRUE(CondicaoAniversario(QDate(2026, 12, 20), QDate(2027, 1, 10)).contains(QStringLiteral(" OR ")));
    EXPECT_TRUE(CondicaoAniversario(QDate(2026, 1, 10), QDate(2026, 12, 20)).contains(QStringLiteral("BETWEEN")));
}

// Every menu item of these reports opens a dialog (none is left "coming soon").
TEST(ItensDosDialogos, TodosRegistrados) {
    TRegistroShell registro;
    RegistrarTelasRelatorios(registro);
    for (const char* item :
         {"MnRelatoriodeContasReceber", "MnRelatoriodeContasPagar", "MnRelatoriodeLivroCaixa", "MnBalancoFinanceiro", "MnFluxodeCaixa",
          "MnRelatoriodeCartao", "MnRelatorioporPlanodeContas", "MnDiariodeCaixa", "MnHistoricoProdutos", "MnProdutosMaisVendidos",
          "MnProdutosmenosvendidos", "MnProdutosmaislucrativos", "MnProdutosmenoslucrativos", "ProdutosLucratividades1",
          "MnRelvendaProd", "MnRelVendasProdClie", "MnRelVendasProdVdd", "MnRelProdPrecoAlterados", "MnListagemdeVendas",
          "MnHistoricodeVendas", "MnHistoricodeVendas2", "MnListagemdeCompras", "MnHistoricodeCompras", "MnListadeOrcamento",
          "MnMapadeAnaliseFinanceira", "MnComissaodeVendedores", "MnListaAniver", "MnRelEstoqueFiscal", "MnRelVendasCFOPCSOSN1",
          "MnRelaVdProdMono", "MnInventarioporCSOSN"})
        EXPECT_TRUE(registro.Tem(QString::fromUtf8(item))) << item;
}
}  // namespace

namespace {
// F8 of the person list opens the sales by customer with that person chosen,
// the hook installed by the reports' start-up registration.
TEST_F(DialogosDeRelatorio_, F8DaListaDePessoasAbreAsVendasDoCliente) {
    TfrmPessoas pessoas(dados, QStringLiteral("MnContatos"));
    pessoas.show();
    int linha = -1;
    for (int l = 0; l < pessoas.Modelo()->rowCount(); ++l)
        if (pessoas.Modelo()->Valor(l, 0).toInt() == 5) linha = l;
    ASSERT_GE(linha, 0);
    pessoas.grade->setCurrentIndex(pessoas.Modelo()->index(linha, 1));
    ASSERT_EQ(pessoas.CodigoAtual(), 5);
    QString aberto;
    int escolhido = -1;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TfrmParRelatorio*>(QApplication::activeModalWidget());
        if (!d) return;
        aberto = d->objectName() + QStringLiteral(" | ") + d->windowTitle();
        escolhido = d->Consulta(QStringLiteral("cpCliente"))->currentData().toInt();
        QTest::keyClick(d, Qt::Key_F4);
        d->reject();
    });
    QTest::keyClick(&pessoas, Qt::Key_F8);
    EXPECT_EQ(aberto, QStringLiteral("FrmParametros | Vendas por Cliente"));
    EXPECT_EQ(escolhido, 5);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Cliente: MARIA CLIENTE")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("7002")));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
}
}  // namespace
