// The cash-book window and its manual-entry dialog, opened the way the main
// window opens them and driven by their keys.
#include "TelaFinanceira.h"

#include "core/data/ItensMenu.h"
#include "registers/telas/FrmCadCaixa.h"
#include "registers/telas/FrmCaixa.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioHtml.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
class TelaLivroCaixa : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        for (const char* sql : {
                 "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'BANCO', 'B')",
                 "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (5, 'COFRE', 'C')",
                 "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (9, 'CAIXA 01', 'S')",
                 "insert into PLANO (CODIGO, DESCRICAO, DC) values (901, 'RECEITA TESTE', 'C')",
                 "insert into PLANO (CODIGO, DESCRICAO, DC) values (902, 'DESPESA TESTE', 'D')",
                 "insert into PLANO (CODIGO, DESCRICAO, DC) values (903, 'NEUTRO TESTE', ' ')",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (901, 'DINHEIRO TESTE', 'D', 'S')",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (902, 'FIADO TESTE', 'F', 'S')",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (903, 'VELHA TESTE', 'D', 'N')",
             })
            Sql(QLatin1String(sql));
        Linha(12, "2026-02-27", 3, "100", "0");
        Linha(120, "2026-03-01", 3, "50", "0", ", DOC, HISTORICO", ", 'A1', 'VENDA BALCAO'");
        Linha(1200, "2026-03-31", 5, "0", "30");
        Linha(7, "2026-03-10", 3, "0", "20", ", BLOQUEADO", ", 'S'");
        Linha(8, "2026-03-11", 5, "10", "0", ", RESUMO_CAIXA", ", 'S'");
        Linha(30, "2026-03-05", 3, "0", "15", ", TRANSFERENCIA, DOC", ", 30, 'TRF.30'");
        Linha(31, "2026-03-05", 5, "15", "0", ", TRANSFERENCIA, DOC", ", 30, 'TRF.31'");
        Linha(13, "2026-04-01", 3, "1", "0");
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        GanchosRelatorio().Exibir = nullptr;
        TelaFinanceira::TearDown();
    }
    void Linha(int codigo, const char* data, int conta, const char* entrada, const char* saida, const char* colunas = "",
               const char* valores = "") {
        Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, EMISSAO, FKCONTA, ENTRADA, SAIDA%1) values (%2, 1, '%3', %4, %5, %6%7)")
                .arg(QLatin1String(colunas)).arg(codigo).arg(QLatin1String(data)).arg(conta)
                .arg(QLatin1String(entrada), QLatin1String(saida), QLatin1String(valores)));
    }
    void AbrirTela() {
        tela.reset(Abrir<TfrmCaixa>(ItemMenu::MnLivroCaixa));
        ASSERT_TRUE(tela);
        tela->AbrirLancamento = [this](int codigo) { abertos << codigo; };
        tela->Autorizar = [this](const QString& motivo) {
            motivos << motivo;
            return autorizar;
        };
        tela->show();
        tela->edInicio->setDate(QDate(2026, 3, 1));
        tela->edFim->setDate(QDate(2026, 3, 31));
        QTest::keyClick(tela.get(), Qt::Key_F9);
    }
    QString Codigos() const {
        QStringList c;
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l) c << tela->Modelo()->Valor(l, 0).toString();
        return c.join(',');
    }
    QString Rodape() const {
        return QStringList{tela->lbValorAnterior->text(), tela->lbEntrada->text(), tela->lbSaida->text(), tela->lbSaldo->text()}
            .join('|');
    }
    void IrPara(int codigo) {
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l)
            if (tela->Modelo()->Valor(l, 0).toInt() == codigo) tela->grade->setCurrentIndex(tela->Modelo()->index(l, 0));
        ASSERT_EQ(tela->CodigoAtual(), codigo);
    }
    std::unique_ptr<TfrmCaixa> tela;
    QList<int> abertos;
    QStringList motivos;
    bool autorizar = true;
};

TEST_F(TelaLivroCaixa, PeriodoContaBuscaCartoesERodape) {
    AbrirTela();
    EXPECT_EQ(Codigos(), QStringLiteral("7,8,30,31,120,1200"));
    EXPECT_EQ(tela->cbConta->itemText(0), QStringLiteral("<todas as contas>"));
    EXPECT_EQ(tela->cbConta->findText(QStringLiteral("CAIXA 01")), -1);
    EXPECT_EQ(tela->lbContagem->text(), QString::fromUtf8("6 lançamentos em todos"));
    EXPECT_EQ(Rodape(), QStringLiteral("R$ 100,00|R$ 75,00|R$ 65,00|R$ 110,00"));

    // A search under "Código" lists the codes starting with it; its previous balance follows the search.
    tela->edBusca->setText(QStringLiteral("12"));
    EXPECT_EQ(Codigos(), QStringLiteral("120,1200"));
    EXPECT_EQ(Rodape(), QStringLiteral("R$ 100,00|R$ 50,00|R$ 30,00|R$ 120,00"));
    tela->edBusca->clear();

    tela->cbConta->setCurrentIndex(tela->cbConta->findText(QStringLiteral("BANCO")));
    EXPECT_EQ(Codigos(), QStringLiteral("7,30,120"));
    EXPECT_EQ(Rodape(), QStringLiteral("R$ 100,00|R$ 50,00|R$ 35,00|R$ 115,00"));
    tela->cbConta->setCurrentIndex(0);

    // The exits card: the balance is the exits only, drawn red below zero.
    QTest::mouseClick(tela->btCartao[2], Qt::LeftButton);
    EXPECT_EQ(Codigos(), QStringLiteral("7,30,1200"));
    EXPECT_EQ(tela->lbContagem->text(), QString::fromUtf8("3 lançamentos em saídas"));
    EXPECT_EQ(Rodape(), QStringLiteral("R$ 0,00|R$ 0,00|R$ 65,00|R$ -65,00"));
    EXPECT_TRUE(tela->lbSaldo->styleSheet().contains(QStringLiteral("#DC3545")));
    EXPECT_TRUE(tela->btCartao[1]->Caption().endsWith(QStringLiteral("3")));

    // Clicking "Histórico" searches it; clicking it again turns the order round.
    tela->EscolherCartao(0);
    tela->EscolherColuna(3);
    tela->edBusca->setText(QStringLiteral("venda"));
    EXPECT_EQ(Codigos(), QStringLiteral("120"));
    tela->EscolherColuna(0);
    tela->EscolherColuna(0);
    EXPECT_TRUE(tela->Filtro().Decrescente);
    EXPECT_EQ(Codigos(), QStringLiteral("1200,120,31,30,8,7"));
}

TEST_F(TelaLivroCaixa, AlterarRecusaAsLinhasProtegidasEPedeOSupervisor) {
    dados->eSupervisor = false;
    Direitos(QStringLiteral("MnLivroCaixa"), "S", "S", "S");
    AbrirTela();
    const struct {
        int codigo;
        const char* dialogo;
    } recusas[] = {
        {7, "Atenção / Não é possivel alterar lançamento automático!"},
        {30, "Atenção / Não é possivel alterar Transferência!"},
        {31, "Atenção / Não é possivel alterar Transferência!"},
    };
    for (const auto& r : recusas) {
        dialogos.clear();
        IrPara(r.codigo);
        QTest::keyClick(tela.get(), Qt::Key_F3);
        EXPECT_EQ(dialogos, QStringList{QString::fromUtf8(r.dialogo)}) << r.codigo;
    }
    EXPECT_TRUE(motivos.isEmpty());
    EXPECT_TRUE(abertos.isEmpty());

    // A register-closing row may be altered, after the supervisor's authorisation.
    IrPara(8);
    autorizar = false;
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_TRUE(abertos.isEmpty());
    autorizar = true;
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(motivos, (QStringList{QString::fromUtf8("Alterar um lançamento do caixa."),
                                    QString::fromUtf8("Alterar um lançamento do caixa.")}));
    EXPECT_EQ(abertos, QList<int>{8});
    EXPECT_EQ(tela->CodigoAtual(), 8);
}

TEST_F(TelaLivroCaixa, ExcluirUmaTransferenciaLevaAsDuasLinhasEOResumoFica) {
    AbrirTela();
    IrPara(8);
    QTest::keyClick(tela.get(), Qt::Key_Delete);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Erro / Resumo caixa não pode ser apagado!"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where CODIGO = 8")), QStringLiteral("1"));

    IrPara(31);
    respostas = {0};  // "Não"
    QTest::keyClick(tela.get(), Qt::Key_Delete);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Confirmação / Deseja realmente excluir conta?"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where TRANSFERENCIA = 30")), QStringLiteral("2"));
    QTest::keyClick(tela.get(), Qt::Key_Delete);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where TRANSFERENCIA = 30")), QStringLiteral("0"));
    EXPECT_EQ(Codigos(), QStringLiteral("7,8,120,1200"));

    // An automatic row cannot be altered but can be deleted.
    IrPara(7);
    QTest::keyClick(tela.get(), Qt::Key_Delete);
    EXPECT_EQ(Codigos(), QStringLiteral("8,120,1200"));
}

TEST_F(TelaLivroCaixa, SemDireitosOsBotoesSomemESuasTeclasNadaFazem) {
    dados->eSupervisor = false;
    Direitos(QStringLiteral("MnLivroCaixa"), "N", "N", "N");
    AbrirTela();
    EXPECT_FALSE(tela->btNovo->isVisible());
    EXPECT_FALSE(tela->btAlterar->isVisible());
    EXPECT_FALSE(tela->btExcluir->isVisible());
    IrPara(120);
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_Delete}) QTest::keyClick(tela.get(), k);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where CODIGO = 120")), QStringLiteral("1"));
}

TEST_F(TelaLivroCaixa, ImprimeAListaDoFiltroOuDizQueNadaHa) {
    QString arquivo, titulo;
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString& t, const std::function<void()>&, const QString&,
                                    const QString&) {
        arquivo = caminho;
        titulo = t;
    };
    AbrirTela();
    tela->cbConta->setCurrentIndex(tela->cbConta->findText(QStringLiteral("COFRE")));
    QTest::keyClick(tela.get(), Qt::Key_F4);
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_EQ(titulo, QStringLiteral("Livro Caixa"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QString::fromUtf8("Período de 01/03/2026 até 31/03/2026 - COFRE - ordenado por código")));
    EXPECT_TRUE(html.contains(QStringLiteral("1200")));
    EXPECT_FALSE(html.contains(QStringLiteral("VENDA BALCAO")));

    tela->edInicio->setDate(QDate(2025, 1, 1));
    tela->edFim->setDate(QDate(2025, 1, 31));
    QTest::keyClick(tela.get(), Qt::Key_F9);
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.last(),
              QString::fromUtf8("Nada para imprimir / A lista está vazia. Troque o período ou o filtro e imprima de novo."));
}

// ---------------------------------------------------------------- manual entry

TEST_F(TelaLivroCaixa, NovoPeloF2GravaOLancamentoEAListaOMostra) {
    AbrirTela();
    int novo = 0;
    tela->AbrirLancamento = [this, &novo](int codigo) {
        TfrmCadCaixa d(*dados, codigo, tela.get());
        d.show();
        EXPECT_EQ(d.lbNumero->text(), QString::fromUtf8("—"));
        EXPECT_EQ(d.lbEmpresa->text(), QStringLiteral("LOJA"));
        d.edEmissao->setDate(QDate(2026, 3, 20));
        d.edHistorico->setText(QStringLiteral("troco do cofre"));
        d.cbPlano->setCurrentIndex(d.cbPlano->findText(QStringLiteral("RECEITA TESTE")));
        d.cbConta->setCurrentIndex(d.cbConta->findText(QStringLiteral("COFRE")));
        d.cbForma->setCurrentIndex(d.cbForma->findText(QStringLiteral("DINHEIRO TESTE")));
        d.edEntrada->setText(QStringLiteral("1.234,56"));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        novo = d.Codigo();
    };
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_GT(novo, 0);
    EXPECT_EQ(Texto(QStringLiteral("select EMISSAO || '|' || EMPRESA || '|' || HISTORICO || '|' || FKPLANO || '|' || FKCONTA "
                                   "|| '|' || FPG || '|' || ENTRADA || '|' || SAIDA || '|' || TIPO_MOVIMENTO || '|' || "
                                   "DT_CADASTRO || '|' || coalesce(HORA_EMISSAO, 'nula') || '|' || coalesce(ID_USUARIO, 0) "
                                   "from CAIXA where CODIGO = %1").arg(novo)),
              QStringLiteral("2026-03-20|1|troco do cofre|901|5|901|1234.56|0.00|RD|%1|nula|0")
                  .arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_TRUE(Codigos().split(',').contains(QString::number(novo)));
}

class DialogoLancamento : public TelaLivroCaixa {
protected:
    std::unique_ptr<TfrmCadCaixa> Dialogo(int codigo) {
        auto d = std::make_unique<TfrmCadCaixa>(*dados, codigo);
        d->show();
        return d;
    }
    void Escolher(QComboBox* c, const char* texto) {
        c->setCurrentIndex(c->findText(QLatin1String(texto)));
        ASSERT_GE(c->currentIndex(), 0) << texto;
    }
};

TEST_F(DialogoLancamento, ListasEConferenciasNaOrdem) {
    auto d = Dialogo(0);
    EXPECT_EQ(d->cbConta->findText(QStringLiteral("CAIXA 01")), -1);
    EXPECT_GE(d->cbForma->findText(QStringLiteral("DINHEIRO TESTE")), 0);
    EXPECT_EQ(d->cbForma->findText(QStringLiteral("FIADO TESTE")), -1);
    EXPECT_EQ(d->cbForma->findText(QStringLiteral("VELHA TESTE")), -1);
    const int antes = Texto(QStringLiteral("select count(*) from CAIXA")).toInt();
    QTest::keyClick(d.get(), Qt::Key_F5);
    Escolher(d->cbPlano, "DESPESA TESTE");
    QTest::keyClick(d.get(), Qt::Key_F5);
    Escolher(d->cbConta, "BANCO");
    QTest::keyClick(d.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos, (QStringList{QStringLiteral("Falta preencher / Selecione Plano de contas!"),
                                     QStringLiteral("Falta preencher / Selecione a Conta!"),
                                     QStringLiteral("Falta preencher / Selecione a Forma de Pagamento!")}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")).toInt(), antes);
}

TEST_F(DialogoLancamento, OPlanoDecideOLadoEOTipoDoMovimento) {
    auto d = Dialogo(0);
    d->edSaida->setText(QStringLiteral("30,00"));
    Escolher(d->cbPlano, "RECEITA TESTE");
    EXPECT_EQ(d->edSaida->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(d->edSaida->isEnabled());
    EXPECT_TRUE(d->edEntrada->isEnabled());
    Escolher(d->cbPlano, "NEUTRO TESTE");
    EXPECT_TRUE(d->edSaida->isEnabled());
    EXPECT_TRUE(d->edEntrada->isEnabled());
    Escolher(d->cbConta, "BANCO");
    Escolher(d->cbForma, "DINHEIRO TESTE");
    // Both values 0: an exit row.
    QTest::keyClick(d.get(), Qt::Key_F5);
    ASSERT_GT(d->Codigo(), 0);
    EXPECT_EQ(Texto(QStringLiteral("select TIPO_MOVIMENTO from CAIXA where CODIGO = %1").arg(d->Codigo())), QStringLiteral("DD"));

    // Both sides with a plan without mark: an entry row. An altered row keeps its time and user.
    Sql(QStringLiteral("update CAIXA set HORA_EMISSAO = '10:11:12', ID_USUARIO = 4 where CODIGO = %1").arg(d->Codigo()));
    auto alterado = Dialogo(d->Codigo());
    EXPECT_EQ(alterado->lbNumero->text(), QString::number(d->Codigo()));
    EXPECT_TRUE(alterado->edSaida->isEnabled());
    alterado->edEntrada->setText(QStringLiteral("5"));
    alterado->edSaida->setText(QStringLiteral("2,5"));
    QTest::keyClick(alterado.get(), Qt::Key_F5);
    EXPECT_EQ(Texto(QStringLiteral("select TIPO_MOVIMENTO || '|' || ENTRADA || '|' || SAIDA || '|' || HORA_EMISSAO || '|' || "
                                   "ID_USUARIO from CAIXA where CODIGO = %1").arg(d->Codigo())),
              QStringLiteral("RD|5.00|2.50|10:11:12.0000|4"));
}

TEST_F(DialogoLancamento, EscPerguntaAntesDeSairSemGravar) {
    auto d = Dialogo(0);
    respostas = {0};
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Sair sem gravar / O lançamento não será gravado. Deseja sair mesmo assim?"));
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}
}  // namespace
