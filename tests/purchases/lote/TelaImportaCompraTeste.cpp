// The folder-import window: "Importar Individual" lists and imports the one
// file chosen, and Delete takes a file off the list before the import.
#include "core/dialogs/Dialogo.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "purchases/telas/FrmImportaCompra.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class TelaImportaCompra : public CompraDeTeste {
protected:
    void SetUp() override {
        CompraDeTeste::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.mensagem;
            return TRespostaDialogo{1, {}};  // "Sim"
        });
        for (int numero : {901, 902, 903}) {
            TNotaDeTeste n;
            n.numero = numero;
            QFile f(pasta.filePath(QStringLiteral("%1-nfe.xml").arg(numero)));
            f.open(QIODevice::WriteOnly);
            f.write(NotaAssinada(n, QStringLiteral("tela-lote-%1.xml").arg(numero)));
        }
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        CompraDeTeste::TearDown();
    }
    static QStringList Lista(const QListWidget* l) {
        QStringList nomes;
        for (int i = 0; i < l->count(); ++i) nomes << l->item(i)->text();
        return nomes;
    }
    QString Notas() {
        return Texto("select list(NR_NOTA, ',') from (select NR_NOTA from COMPRA order by NR_NOTA)");
    }
    QTemporaryDir pasta;
    QStringList dialogos;
};

TEST_F(TelaImportaCompra, ImportarIndividualSoOArquivoEscolhido) {
    TfrmImportaCompra janela(*dados);
    janela.EscolherArquivo = [this] { return pasta.filePath(QStringLiteral("902-nfe.xml")); };
    janela.btnIndividualClick();
    EXPECT_EQ(Lista(janela.memLista), QStringList{QStringLiteral("902-nfe.xml")});
    janela.Button1Click();
    EXPECT_EQ(Notas(), QStringLiteral("902"));
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("1 arquivo(s) importado(s).\r\n"))) << dialogos.last().toStdString();
}

TEST_F(TelaImportaCompra, DeleteTiraOArquivoDaListaEEleNaoEntra) {
    TfrmImportaCompra janela(*dados);
    janela.EscolherArquivo = [this] { return pasta.filePath(QStringLiteral("901-nfe.xml")); };
    janela.btnImportarClick();
    ASSERT_EQ(Lista(janela.memLista), (QStringList{"901-nfe.xml", "902-nfe.xml", "903-nfe.xml"}));
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.memLista->setFocus();
    janela.memLista->setCurrentRow(1);
    // Where the key lands: the list, which passes Delete on to its window.
    QTest::keyClick(janela.memLista, Qt::Key_Delete);
    EXPECT_EQ(Lista(janela.memLista), (QStringList{"901-nfe.xml", "903-nfe.xml"}));
    janela.Button1Click();
    EXPECT_EQ(Notas(), QStringLiteral("901,903"));
}

// Said "Não", or no file chosen: nothing listed, nothing imported.
TEST_F(TelaImportaCompra, SemArquivoOuSemConfirmacaoNadaEntra) {
    for (const bool escolhe : {true, false}) {
        TfrmImportaCompra janela(*dados);
        janela.EscolherArquivo = [&] { return escolhe ? pasta.filePath(QStringLiteral("901-nfe.xml")) : QString(); };
        if (escolhe) DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{0, {}}; });  // "Não"
        janela.btnIndividualClick();
        EXPECT_EQ(janela.memLista->count(), 0) << escolhe;
        if (!escolhe) EXPECT_EQ(dialogos.last(), QString::fromUtf8("Arquivo inválido!"));
        janela.Button1Click();
        EXPECT_EQ(Notas(), QString()) << escolhe;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.mensagem;
            return TRespostaDialogo{1, {}};
        });
    }
}
