// The till's reprints through the real window: Ctrl+P lists the period's
// sales and prints the chosen order's receipt on the terminal's printer;
// Ctrl+I lists the transmitted and offline NFC-e and prints the chosen one's
// receipt from its stored XML.
#include "BaseTelaPDV.h"
#include "platform/fiscal/XmlNFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "pos/telas/JanelaReimpressao.h"
#include "support/Ambiente.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class ReimpressaoNaTela : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        // The terminal's port is kept in lower case: a file of its own under /tmp.
        porta = QStringLiteral("/tmp/reimpressao-pdv-%1.bin").arg(QCoreApplication::applicationPid());
        QFile::remove(porta);
        Sql(QStringLiteral("update VENDAS_TERMINAIS set TIPOIMPRESSORA = '2', MODELO = 'EPSON', PORTA = '%1', COLUNAS = 48 "
                           "where NOME = 'CAIXA-01'")
                .arg(porta));
        // The program's error handler: the message reaches the operator.
        tratador = TrocarTratadorDaAplicacao([this](QObject*, std::exception& e) {
            dialogos << QStringLiteral("Erro / ") + MensagemDaExcecao(e);
        });
    }
    void TearDown() override {
        TrocarTratadorDaAplicacao(tratador);
        QFile::remove(porta);
        TesteTelaPDV::TearDown();
    }
    // Picks the row of `codigo` in the reprint window and presses F3; the
    // list's codes are kept in `codigos`.
    void ImprimirNaJanela(const QString& nome, int codigo) {
        AoAparecer(nome, [this, codigo](QWidget* w) {
            auto* j = static_cast<TJanelaReimpressao*>(w);
            for (int i = 0; i < j->Lista->rowCount(); ++i) {
                codigos << j->Lista->Valor(i, 0).toInt();
                if (j->Lista->Valor(i, 0).toInt() == codigo) j->Grade->setCurrentIndex(j->Lista->index(i, 1));
            }
            QTest::keyClick(w, Qt::Key_F3);
            Sair(w);
        });
    }
    QByteArray Impresso() {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString porta;
    QList<int> codigos;
    TTratadorAplicacao tratador;
};
}

TEST_F(ReimpressaoNaTela, CtrlPImprimeOPedidoEscolhidoNaImpressoraDoCaixa) {
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TELA, DATA_EMISSAO, SUBTOTAL, DESCONTO, TOTAL) values (60, 1, "
        "'F', 'PDV', current_date, 10, 0, 10)");
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TELA, DATA_EMISSAO, TOTAL) values (61, 1, 'C', 'PDV', "
        "current_date, 10)");
    Sql("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, UNIDADE, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values (60, "
        "10, 1, 2, 'UN', 5, 10, 10, 'F')");
    Abrir();
    ImprimirNaJanela(QStringLiteral("frmReimprimirPedido"), 60);
    Tecla(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(codigos.contains(60));
    EXPECT_FALSE(codigos.contains(61)) << "a venda cancelada nao e listada";
    const QByteArray bytes = Impresso();
    EXPECT_TRUE(bytes.contains("DAV No. 0060")) << dialogos.join(" ; ").toStdString();
    EXPECT_TRUE(bytes.contains("CAFE TORRADO 500G"));
    EXPECT_TRUE(bytes.contains("DOCUMENTO NAO FISCAL"));
    EXPECT_EQ(LinhasDoLog("Reimpressao").filter("pedido reimpresso").size(), 1);
    // A terminal without a receipt printer: the operator's error, nothing printed.
    QFile::remove(porta);
    Sql("update VENDAS_TERMINAIS set TIPOIMPRESSORA = '1' where NOME = 'CAIXA-01'");
    ImprimirNaJanela(QStringLiteral("frmReimprimirPedido"), 60);
    Tecla(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogos.last(), "Falha / Erro ao imprimir!");
    EXPECT_FALSE(QFile::exists(porta));
}

TEST_F(ReimpressaoNaTela, CtrlIImprimeANFCeEscolhidaPeloXmlGuardado) {
    const QString xml = QString::fromUtf8(XmlNFe(NotasDeTeste::NFCeSimples(51)));
    for (const char* nota : {"1, 51, 'T'", "2, 52, 'C'", "3, 53, 'R'", "4, 54, 'O'"})
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, SERIE, FKEMPRESA, DATA_EMISSAO, TOTAL) values "
                           "(%1, '1', 1, current_date, 10)")
                .arg(QLatin1String(nota)));
    auto banco = this->banco->Conectar();
    TConsulta q(*banco, QStringLiteral("update NFCE_MASTER set XML = :X where CODIGO = 1"));
    q.Param(QStringLiteral("X")).ComoTexto(xml);
    q.Executar();
    banco.reset();
    Abrir();
    ImprimirNaJanela(QStringLiteral("frmReimprimir"), 1);
    Tecla(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(codigos, (QList<int>{4, 1}));
    EXPECT_TRUE(Impresso().contains("NFC-e")) << Impresso().toStdString();
    EXPECT_EQ(LinhasDoLog("Reimpressao").filter("NFCe reimpressa").size(), 1);
    // A note without its XML: the error reaches the operator and the log.
    QFile::remove(porta);
    codigos.clear();
    ImprimirNaJanela(QStringLiteral("frmReimprimir"), 4);
    Tecla(Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(porta));
    EXPECT_EQ(LinhasDoLog("Reimpressao").filter("falha ao reimprimir NFCe").size(), 1);
    EXPECT_TRUE(dialogos.join(" ; ").contains(QString::fromUtf8("Não há XML gravado"))) << dialogos.join(" ; ").toStdString();
}
