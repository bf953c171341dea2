// The till's register commands through the real window: withdrawal and
// supply windows, the supervisor step of EXCLUI_PDV, the line discount by a
// new price, the price change, the drawer and the register's closing.
#include "BaseTelaPDV.h"
#include "pos/CaixaPDV.h"
#include "pos/telas/FrmSuprimentoSangria.h"

#include <QComboBox>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {
class CaixaNaTela : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        Sql("update EMPRESA set ID_CAIXA_GERAL = 9, CAIXA_RAPIDO = 'S' where CODIGO = 1");
        Sql("update or insert into CONTAS (CODIGO, EMPRESA, DESCRICAO) values (9, 1, 'CAIXA GERAL') matching (CODIGO)");
        Sql("update or insert into PLANO (CODIGO, DC, DESCRICAO) values (77, 'D', 'SANGRIAS') matching (CODIGO)");
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (1, 'DINHEIRO', 'D', 'S')");
        // The register opened with 100,00.
        Sql("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) "
            "values (-1, 3, 1, 41, 0, 100, 0)");
        dados->eSupervisor = true;
    }
    void TearDown() override {
        DefinirTelaResumoCaixa({});
        TesteTelaPDV::TearDown();
    }
    // Runs `f` on the top-level window named `nome` once it shows (a modal
    // window's own loop keeps the test waiting); fails the test when it never does.
    static void AoAparecer(const QString& nome, std::function<void(QWidget*)> f, int tentativas = 100) {
        QTimer::singleShot(20, [nome, f, tentativas] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == nome && w->isVisible()) return f(w);
            if (tentativas > 0) return AoAparecer(nome, f, tentativas - 1);
            ADD_FAILURE() << nome.toStdString() << " nao apareceu";
        });
    }
    static void Sair(QWidget* w) { static_cast<QDialog*>(w)->reject(); }
    QString Movimentos() {
        return Texto("select list(HISTORICO || '|' || ENTRADA || '|' || SAIDA, ' ; ') from (select * from CONTAS_MOVIMENTO "
                     "where CODIGO > 0 order by CODIGO)");
    }
};

class ResumoQueResponde : public ITelaResumoCaixa {
public:
    explicit ResumoQueResponde(bool fecha) : m_fecha(fecha) {}
    bool Mostrar(TDados&, const QString& titulo, int usuario, int lote, bool soVer) override {
        pedidos << QStringLiteral("%1 %2 %3 %4").arg(titulo).arg(usuario).arg(lote).arg(soVer ? "ver" : "fechar");
        return m_fecha && !soVer;
    }
    QStringList pedidos;

private:
    bool m_fecha;
};
}

TEST_F(CaixaNaTela, F9EF10GravamORetiradaEOSuprimentoPelaJanela) {
    struct Caso {
        int tecla;
        const char* historico;
        int destino;
        const char* movimento;
        const char* livro;
    } casos[] = {
        {Qt::Key_F10, "", 0, "SUPRIMENTO DE CAIXA TROCO|30.00|0.00", "SUP.|0.00|30.00"},
        {Qt::Key_F9, "deposito", 0, "DEPOSITO|0.00|30.00", "RET.|30.00|0.00"},
        {Qt::Key_F9, "pagou o gas", 1, "PAGOU O GAS|0.00|30.00", "RET.|0.00|30.00"},
    };
    Abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.movimento);
        Sql("delete from CONTAS_MOVIMENTO where CODIGO > 0");
        Sql("delete from CAIXA");
        AoAparecer(QStringLiteral("FrmSuprimento_Sangria"), [c](QWidget* w) {
            auto* f = static_cast<TFrmSuprimento_Sangria*>(w);
            f->edtHistorico->setText(*c.historico ? QString::fromUtf8(c.historico) : f->edtHistorico->text() + " TROCO");
            f->edtValor->setText(QStringLiteral("30,00"));
            f->cbPlano->setCurrentIndex(f->cbPlano->findData(77));
            f->cbDestino->setCurrentIndex(c.destino);
            QTest::keyClick(f, Qt::Key_F10);
        });
        Tecla(c.tecla);
        EXPECT_EQ(Movimentos(), QString::fromUtf8(c.movimento));
        EXPECT_EQ(Texto("select left(DOC, 4) || '|' || ENTRADA || '|' || SAIDA from CAIXA"), QString::fromUtf8(c.livro));
    }
    EXPECT_EQ(Texto("select count(*) from AUDITORIA_PDV where EVENTO = 'SANGRIA'"), "2");
}

TEST_F(CaixaNaTela, JanelaDeSangriaRecusaSemSaldoEEscNaoGravaNada) {
    Abrir();
    AoAparecer(QStringLiteral("FrmSuprimento_Sangria"), [](QWidget* w) {
        auto* f = static_cast<TFrmSuprimento_Sangria*>(w);
        f->edtHistorico->setText(QStringLiteral("deposito"));
        f->edtValor->setText(QStringLiteral("100,01"));
        f->cbPlano->setCurrentIndex(f->cbPlano->findData(77));
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_TRUE(f->isVisible()) << "recusada, a janela fica aberta";
        QTest::keyClick(f, Qt::Key_Escape);
    });
    Tecla(Qt::Key_F9);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção / Saldo do caixa insuficiente!\rSaldo:100.00"))) << dialogos.join(" ; ").toStdString();
    EXPECT_EQ(Movimentos(), "");
    EXPECT_EQ(Texto("select count(*) from CAIXA"), "0");
}

// With EXCLUI_PDV 'S' an operator who is not a supervisor needs one before
// deleting a line, cancelling the sale or taking money out; walking away from
// the supervisor window leaves everything as it was.
TEST_F(CaixaNaTela, ExcluiPDVPedeOSupervisorAntesDasOperacoesQueTiramValor) {
    struct Caso {
        const char* nome;
        int tecla;
        std::function<QString()> estado;
    } casos[] = {
        {"excluir item", Qt::Key_Delete, [this] { return Linhas(); }},
        {"cancelar venda", Qt::Key_F6,
         [this] { return Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(tela->Venda().Codigo())); }},
        {"sangria", Qt::Key_F9, [this] { return Movimentos(); }},
    };
    Sql("update EMPRESA set EXCLUI_PDV = 'S' where CODIGO = 1");
    dados->eSupervisor = false;
    Abrir();
    Digitar("7891000100103");
    Enter();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = c.estado();
        bool pediu = false;
        AoAparecer(QStringLiteral("FrmSupervisor"), [&pediu](QWidget* w) {
            pediu = true;
            Sair(w);
        });
        respostas = {{1, {}}};  // the confirmation before the supervisor
        Tecla(c.tecla);
        QTest::qWait(50);
        EXPECT_TRUE(pediu);
        EXPECT_EQ(c.estado(), antes);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->objectName() == QLatin1String("FrmSuprimento_Sangria") && w->isVisible());
    }
    EXPECT_EQ(Texto("select count(*) from AUDITORIA_PDV"), "0");
}

TEST_F(CaixaNaTela, CtrlDDaDescontoPeloNovoPrecoDentroDosLimites) {
    struct Caso {
        const char* nome;
        const char* sql;
        bool supervisor;
        const char* preco;
        const char* linha;    // PRECO|VDESCONTO|PDESCONTO|TOTAL
        const char* recusa;
    } casos[] = {
        {"abaixo da tabela vira desconto", "", false, "4,50", "5.00|1.00|10.00|9.00", ""},
        {"acima da tabela e cobrado", "", false, "6,00", "6.00|0.00|0.00|12.00", ""},
        {"abaixo do minimo do produto", "update PRODUTO set DESCONTO = 5 where CODIGO = 10", false, "4,50", "5.00|0.00|0.00|10.00",
         "Atenção / Desconto maior que o permitido para este PRODUTO!"},
        {"acima do maximo da empresa", "update EMPRESA set DESCONTO_MAXIMO = 5 where CODIGO = 1", false, "4,50",
         "5.00|0.00|0.00|10.00", "Atenção / Desconto excede o máximo da empresa."},
        {"o supervisor passa o maximo da empresa", "update EMPRESA set DESCONTO_MAXIMO = 5 where CODIGO = 1", true, "4,50",
         "5.00|1.00|10.00|9.00", ""},
    };
    Sql("update EMPRESA set DESCONTO_ITEM_PDV = 'S' where CODIGO = 1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("update PRODUTO set DESCONTO = 0 where CODIGO = 10");
        Sql("update EMPRESA set DESCONTO_MAXIMO = 0 where CODIGO = 1");
        if (*c.sql) Sql(QString::fromUtf8(c.sql));
        dados->eSupervisor = c.supervisor;
        if (tela) {
            tela->FSairSemPerguntar = true;
            tela->close();
        }
        Sql("delete from VENDAS_DETALHE");
        Abrir();
        Digitar("2*7891000100103");
        Enter();
        dialogos.clear();
        respostas = {{1, QString::fromUtf8(c.preco)}};
        Tecla(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(Texto(QStringLiteral("select PRECO || '|' || VDESCONTO || '|' || coalesce(PDESCONTO, 0) || '|' || TOTAL from "
                                       "VENDAS_DETALHE where FKVENDA = %1")
                            .arg(tela->Venda().Codigo())),
                  QString::fromUtf8(c.linha));
        if (*c.recusa) EXPECT_EQ(dialogos.last(), QString::fromUtf8(c.recusa));
        EXPECT_EQ(Texto(QStringLiteral("select TOTAL from VENDAS_MASTER where CODIGO = %1").arg(tela->Venda().Codigo())),
                  QString::fromUtf8(c.linha).section('|', 3));
    }
}

TEST_F(CaixaNaTela, CtrlUCobraONovoPrecoSemDescontoSoComASetting) {
    Sql("update EMPRESA set ALTERA_PRECO_ITEM_PDV = 'N' where CODIGO = 1");
    Abrir();
    Digitar("2*7891000100103");
    Enter();
    respostas = {{1, QStringLiteral("3,00")}};
    Tecla(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Linhas(), "10x2@5.00") << "sem ALTERA_PRECO_ITEM_PDV nada muda";
    Sql("update EMPRESA set ALTERA_PRECO_ITEM_PDV = 'S' where CODIGO = 1");
    tela->FormShow();
    respostas = {{1, QStringLiteral("3,00")}};
    Tecla(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Linhas(), "10x2@3.00");
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from VENDAS_MASTER where CODIGO = %1").arg(tela->Venda().Codigo())), "6.00");
}

TEST_F(CaixaNaTela, CtrlAMandaOPulsoDaGavetaPelaImpressoraDoCaixa) {
    const QString porta = QStringLiteral("/tmp/gaveta-pdv-%1.bin").arg(QCoreApplication::applicationPid());
    QFile::remove(porta);
    Sql(QStringLiteral("update VENDAS_TERMINAIS set TIPOIMPRESSORA = '2', MODELO = 'EPSON', PORTA = '%1' where NOME = 'CAIXA-01'")
            .arg(porta));
    Abrir();
    Tecla(Qt::Key_A, Qt::ControlModifier);
    QFile f(porta);
    const bool abriu = f.open(QIODevice::ReadOnly);
    const QByteArray bytes = abriu ? f.readAll() : QByteArray();
    f.close();
    QFile::remove(porta);
    ASSERT_TRUE(abriu);
    EXPECT_EQ(bytes.toHex(), "1b700019fa");
}

TEST_F(CaixaNaTela, FecharOCaixaAvisaAsEsperasEFechaQuandoOResumoRegistra) {
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, FK_CAIXA, OBSERVACOES, DATA_EMISSAO) values (71, 1, 'G', 3, "
        "'ESPERA PDV: JOAO', current_date)");
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, FK_CAIXA, OBSERVACOES, DATA_EMISSAO) values (72, 1, 'G', 3, "
        "'ESPERA PDV: MARIA', current_date)");
    Abrir();
    // "Não" to the held sales stops before anything else.
    respostas = {{0, {}}};
    Tecla(Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Vendas em Espera Pendentes / Existem 2 venda(s) em ESPERA neste caixa:\r\n71, 72\r\n\r\n"
                                                 "Elas não entram no fechamento financeiro, mas continuarão\r\nvinculadas a este caixa e "
                                                 "podem ser importadas depois.\r\n\r\nDeseja continuar o fechamento mesmo assim?"));
    // Without the summary window no closing is recorded.
    respostas = {{1, {}}, {1, {}}};
    Tecla(Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Resumo do caixa / Disponível em breve"));
    EXPECT_EQ(LinhasDoLog("PDV").filter("fechamento de caixa abandonado").size(), 1);
    auto resumo = std::make_shared<ResumoQueResponde>(true);
    DefinirTelaResumoCaixa(resumo);
    respostas = {{1, {}}, {1, {}}};
    Tecla(Qt::Key_F2);
    EXPECT_EQ(resumo->pedidos, QStringList{QString::fromUtf8("Resumo Caixa - Usuário:GERENTE 1 41 fechar")});
    EXPECT_EQ(Texto("select SITUACAO || '|' || LOTE || '|' || coalesce(ID_USUARIO, 0) || '|' || coalesce(DATA_ABERTURA, '-') from "
                    "CONTAS where CODIGO = 3"),
              "F|0|0|-");
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(Texto("select count(*) from VENDAS_MASTER where CODIGO in (71, 72) and SITUACAO = 'G'"), "2");
}
