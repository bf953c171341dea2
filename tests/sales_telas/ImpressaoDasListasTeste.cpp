// The print choice of the quote and sales lists and the receipts it sends:
// the window's two variants, and F6 → "Bobina" writing the text beside the
// program and the same text, as ESC/POS bytes, to the terminal's printer (a
// file device here).
#include "sales/pedido/LojaDoPedido.h"
#include "sales/impressao/BobinaOrcamento.h"
#include "sales/impressao/BobinaPedido.h"
#include "sales/telas/JanelaImpressao.h"
#include "sales/telas/TelasOrcamento.h"
#include "sales/telas/TelasPedido.h"

#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Acts on the print choice as soon as it is shown.
void NaJanela(std::function<void(TJanelaImpressao&)> acao) {
    QTimer::singleShot(0, [acao] {
        auto* j = qobject_cast<TJanelaImpressao*>(QApplication::activeModalWidget());
        ASSERT_NE(j, nullptr) << "a escolha de impressao nao abriu";
        acao(*j);
    });
}

class ImpressaoDasListas : public TesteLojaDoPedido {
protected:
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 6, 10), QTime(9, 30)));
        ASSERT_TRUE(m_pasta.isValid());
        m_impressora = m_pasta.filePath(QStringLiteral("lp0"));
        Sql(QStringLiteral("update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, TIPOIMPRESSORA, MODELO, PORTA, COLUNAS, "
                           "PAGINA_CODIGO) values ('CAIXA-01', 'N', '2', 'EPSON', '%1', null, 'pc860') matching (NOME)")
                .arg(m_impressora));
        Sql("update EMPRESA set FANTASIA = 'LOJA BOA', ENDERECO = 'RUA A', NUMERO = '10' where CODIGO = 1");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(QStringLiteral("Sim")))), {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteLojaDoPedido::TearDown();
    }
    // What the terminal's printer gets for these lines.
    QByteArray BytesDe(const QStringList& linhas) {
        const TTerminalImpressao t = ImpressaoNFe::LerTerminal(dados->Conexao, 1, QStringLiteral("CAIXA-01"));
        return ImpressaoNFe::BytesDoLogo(t) + ImpressoraTermica::Bytes(linhas, *ImpressaoNFe::ConfiguraImpressora(t));
    }
    int Venda() {
        Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA, TELA, ID_CLIENTE, FK_VENDEDOR, SUBTOTAL, "
            "DESCONTO, TOTAL) values (41, '2026-06-10', 'G', 1, 'PVENDA', 5, 2, 20, 0, 20)");
        Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, UNIDADE) values "
            "(410, 41, 1, 1, 2, 10, 20, 20, 'UN')");
        return 41;
    }
    QTemporaryDir m_pasta;
    QString m_impressora;
    QStringList dialogos;
};
}  // namespace

TEST_F(ImpressaoDasListas, AsDuasVariantesDaEscolha) {
    struct Caso {
        const char* nome;
        bool pedido;
        std::function<void(TJanelaImpressao&)> acao;
        int escolha;
        bool endereco;
    };
    const Caso casos[] = {
        {"orcamento, folha A4", false, [](TJanelaImpressao& j) { QTest::mouseClick(j.Cartao(1), Qt::LeftButton); }, 1, false},
        {"orcamento, Esc", false, [](TJanelaImpressao& j) { QTest::keyClick(&j, Qt::Key_Escape); }, 0, false},
        {"pedido, bobina com endereco", true,
         [](TJanelaImpressao& j) {
             j.FChk->setChecked(true);
             QTest::mouseClick(j.Cartao(2), Qt::LeftButton);
         },
         2, true},
        {"pedido, Esc ainda diz a caixa", true,
         [](TJanelaImpressao& j) {
             j.FChk->setChecked(true);
             QTest::keyClick(&j, Qt::Key_Escape);
         },
         0, true},
        {"pedido, Fechar", true, [](TJanelaImpressao& j) { QTest::mouseClick(j.findChild<QWidget*>("btnFechar"), Qt::LeftButton); },
         0, false},
    };
    for (const Caso& k : casos) {
        bool endereco = false;
        QString titulo;
        QSize tamanho;
        NaJanela([&, acao = k.acao](TJanelaImpressao& j) {
            titulo = j.windowTitle();
            tamanho = j.size();
            EXPECT_EQ(j.Cartao(1)->Titulo(), "Folha A4");
            EXPECT_EQ(j.Cartao(2)->Titulo(), "Bobina");
            EXPECT_EQ(j.FChk != nullptr, k.pedido);
            acao(j);
        });
        const int escolha = EscolherImpressao(QStringLiteral("Escolha o formato"), k.pedido ? &endereco : nullptr, nullptr);
        EXPECT_EQ(escolha, k.escolha) << k.nome;
        EXPECT_EQ(endereco, k.endereco) << k.nome;
        EXPECT_EQ(titulo, k.pedido ? QStringLiteral("Imprimir o pedido") : QString::fromUtf8("Imprimir o orçamento")) << k.nome;
        EXPECT_EQ(tamanho.width(), 560) << k.nome;
        EXPECT_LE(tamanho.height(), 768) << k.nome;
    }
}

TEST_F(ImpressaoDasListas, OrcamentoNaBobinaDoTerminal) {
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, SUBTOTAL, DESCONTO, TOTAL, FKEMPRESA, FKVENDEDOR) values "
        "(7, 'F', '2026-06-10', 'MARIA', 20, 0, 20, 1, 2)");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, TOTAL) values (1, 7, 1, 1, 2, 10, 20)");
    TfrmOrcamento lista(*dados, QStringLiteral("MnOrcamento"));
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    lista.grade->selectRow(0);
    NaJanela([](TJanelaImpressao& j) { QTest::mouseClick(j.Cartao(2), Qt::LeftButton); });
    QTest::keyClick(&lista, Qt::Key_F6);
    const QStringList linhas = BobinaOrcamento::Texto(*dados, 7);
    EXPECT_EQ(Ler(PastaDoPrograma::Arquivo("orcamento.txt")), (linhas.join("\r\n") + "\r\n").toUtf8());
    const QByteArray bytes = Ler(m_impressora);
    EXPECT_EQ(bytes.toHex().toStdString(), BytesDe(linhas).toHex().toStdString());
    // Code page 860; the title centred and back to the left, "Ç" in that page; the paper cut.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1Bt\x03", 5)));
    EXPECT_TRUE(bytes.contains(QByteArray("\x1B" "E\x01\x1B" "a\x01*** OR\x80" "AMENTO No. 0007 ***\x1B" "a\x00\x1B" "E\x00\n", 39)))
        << bytes.toHex().toStdString();
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1DV\x00", 3)));
    EXPECT_FALSE(bytes.contains("<ce>") || bytes.contains("</corte>"));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();

    // A printer whose port does not open: said in Portuguese, the file still kept.
    QFile::remove(PastaDoPrograma::Arquivo("orcamento.txt"));
    Sql(QStringLiteral("update VENDAS_TERMINAIS set PORTA = '%1' where NOME = 'CAIXA-01'").arg(m_pasta.filePath("nao/ha/lp0")));
    NaJanela([](TJanelaImpressao& j) { QTest::mouseClick(j.Cartao(2), Qt::LeftButton); });
    QTest::keyClick(&lista, Qt::Key_F6);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QString::fromUtf8("A porta da impressora não abriu"))) << dialogos[0].toStdString();
    EXPECT_TRUE(QFile::exists(PastaDoPrograma::Arquivo("orcamento.txt")));
}

TEST_F(ImpressaoDasListas, PedidoNaBobinaComOEnderecoEscolhido) {
    const int v = Venda();
    TfrmPedidoVenda lista(*dados, QStringLiteral("MnListadeVendas"));
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    lista.grade->selectRow(0);
    NaJanela([](TJanelaImpressao& j) {
        EXPECT_FALSE(j.FChk->isChecked());
        j.FChk->setChecked(true);
        QTest::mouseClick(j.Cartao(2), Qt::LeftButton);
    });
    QTest::keyClick(&lista, Qt::Key_F6);
    EXPECT_TRUE(lista.chkEntrega->isChecked());
    const QStringList linhas = BobinaPedido::Texto(*dados, v, true);
    EXPECT_TRUE(linhas.contains(QStringLiteral("CEP.......: 01000000"))) << linhas.join('\n').toStdString();
    EXPECT_EQ(Ler(PastaDoPrograma::Arquivo("caixa.txt")), (linhas.join("\r\n") + "\r\n").toUtf8());
    EXPECT_EQ(Ler(m_impressora).toHex().toStdString(), BytesDe(linhas).toHex().toStdString());

    // Esc prints nothing, and the box the user unticked stays unticked.
    QFile::remove(m_impressora);
    NaJanela([](TJanelaImpressao& j) {
        EXPECT_TRUE(j.FChk->isChecked());
        j.FChk->setChecked(false);
        QTest::keyClick(&j, Qt::Key_Escape);
    });
    QTest::keyClick(&lista, Qt::Key_F6);
    EXPECT_FALSE(lista.chkEntrega->isChecked());
    EXPECT_FALSE(QFile::exists(m_impressora));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
}

// F6 → "Folha A4" from each list: the page the viewer gets holds the document's
// customer, its line and its total.
TEST_F(ImpressaoDasListas, FolhaA4DasListas) {
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, SUBTOTAL, DESCONTO, TOTAL, FKEMPRESA, FKVENDEDOR) values "
        "(7, 'F', '2026-06-10', 'MARIA', 20, 0, 20, 1, 2)");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, TOTAL) values (1, 7, 1, 1, 2, 10, 20)");
    Venda();
    QString html, titulo;
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString& t, const std::function<void()>&, const QString&,
                                    const QString&) {
        titulo = t;
        html = QString::fromUtf8(Ler(caminho));
    };
    TfrmOrcamento orcamentos(*dados, QStringLiteral("MnOrcamento"));
    TfrmPedidoVenda vendas(*dados, QStringLiteral("MnListadeVendas"));
    struct Caso {
        QWidget* lista;
        TGradeBS* grade;
        const char *cliente, *numero;
    };
    for (const Caso& c : {Caso{&orcamentos, orcamentos.grade, "MARIA", "7"}, Caso{&vendas, vendas.grade, "CONSUMIDOR FINAL", "41"}}) {
        html.clear();
        c.lista->show();
        ASSERT_EQ(c.grade->model()->rowCount(), 1) << c.cliente;
        c.grade->selectRow(0);
        NaJanela([](TJanelaImpressao& j) { QTest::mouseClick(j.Cartao(1), Qt::LeftButton); });
        QTest::keyClick(c.lista, Qt::Key_F6);
        ASSERT_FALSE(html.isEmpty()) << c.cliente << " | " << dialogos.join('\n').toStdString();
        EXPECT_TRUE(html.contains(QString::fromLatin1(c.cliente))) << c.cliente;
        EXPECT_TRUE(html.contains(QStringLiteral("COLA LATA"))) << c.cliente;
        EXPECT_TRUE(html.contains(QStringLiteral("20,00"))) << c.cliente;
        EXPECT_TRUE(titulo.contains(QString::fromLatin1(c.numero)) || html.contains(QString::fromLatin1(c.numero))) << titulo.toStdString();
        c.lista->hide();
    }
    GanchosRelatorio().Exibir = nullptr;
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
}
