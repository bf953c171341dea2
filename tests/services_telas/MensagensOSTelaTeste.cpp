// The message templates window from its menu item, and the WhatsApp window
// filling the order's text and refusing a number without area code; a quote
// printed from the order list goes to the queue with its document as a PDF.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmConsOS.h"
#include "services/telas/FrmCadMsgOS.h"
#include "services/telas/FrmWhatsOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/reports/RelatorioHtml.h"
#include "core/data/ItensMenu.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
class TelaMensagensOS : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA LTDA', 'OFICINA')");
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, TOTAL_GERAL) values (3, 1, 1, 'F', "
            "50, 'MARIA', 80)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{1, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    QStringList dialogos;
};

TEST_F(TelaMensagensOS, ModeloEditadoEUsadoNaJanelaDoWhatsApp) {
    TRegistroShell registro;
    RegistrarTelasServicos(registro);
    const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnMsgOS"));
    ASSERT_NE(t, nullptr);
    std::unique_ptr<TfrmCadMsgOS> f(qobject_cast<TfrmCadMsgOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnMsgOS"), nullptr})));
    f->show();
    f->dgTpl->setCurrentRow(2);
    f->memoTexto->setPlainText(QStringLiteral("Pronta a OS {os}, {Cliente}: R$ {TOTAL}"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Mensagens gravadas!"));
    EXPECT_EQ(Texto("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'CONCLUSAO'"), "Pronta a OS {os}, {Cliente}: R$ {TOTAL}");

    TfrmWhatsOS w(*dados, 3, {});
    w.show();
    EXPECT_EQ(w.memoMsg->toPlainText(), "Pronta a OS 3, MARIA: R$ 80,00");
    w.edtNumero->setText(QStringLiteral("1234"));
    EXPECT_FALSE(w.Enviar());
    EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Falta preencher / Número inválido! Informe DDD + número (ex.: 48999998888)."));
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where TIPO = 'WHATSAPP'"), "0");
}
// A template changed and not saved is not lost: moving to another one saves
// it (an empty text is refused and keeps the user on it), and Esc asks first.
TEST_F(TelaMensagensOS, AlteracaoNaoGravadaNaoSePerde) {
    int resposta = 0;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{p.botoes.size() == 3 ? resposta : 0, {}};
    });
    TfrmCadMsgOS f(*dados);
    f.show();
    f.dgTpl->setCurrentRow(0);
    f.memoTexto->setPlainText(QStringLiteral("  "));
    f.dgTpl->setCurrentRow(1);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / O texto da mensagem não pode ficar vazio! Para desligar a oferta, "
                                                   "desmarque o Ativo."));
    EXPECT_EQ(f.dgTpl->currentRow(), 0);
    f.memoTexto->setPlainText(QStringLiteral("Orcamento {OS} pronto"));
    f.dgTpl->setCurrentRow(1);
    EXPECT_EQ(Texto("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'ORCAMENTO'"), "Orcamento {OS} pronto");
    EXPECT_EQ(f.dgTpl->currentRow(), 1);

    const QString pergunta = QString::fromUtf8("Alterações não gravadas / Há alterações nesta tela que ainda não foram gravadas.");
    const struct {
        int botao;   // "Continuar aqui", "Sair sem gravar", "Gravar e sair"
        bool aberta;
        const char* gravado;
    } casos[] = {{0, true, nullptr}, {1, false, nullptr}, {2, false, "Aprovado {OS}"}};
    const QString original = Texto("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'APROVACAO'");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        resposta = c.botao;
        f.show();
        f.memoTexto->setPlainText(QStringLiteral("Aprovado {OS}"));
        dialogos.clear();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_EQ(dialogos.value(0), pergunta);
        EXPECT_EQ(f.isVisible(), c.aberta);
        EXPECT_EQ(Texto("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'APROVACAO'"), c.gravado ? QString::fromUtf8(c.gravado) : original);
        f.dgTpl->setCurrentRow(1);
    }
}

class WhatsDoOrcamento : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        OS(12, "O");
        Item(1, 12, "S", 0, "1", "150");
        Sql("update OS_MASTER set FONE1 = '(48)99999-8888', TOTAL_GERAL = 150, DATA_EMISSAO = '2026-05-04' where CODIGO = 12");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const qsizetype sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? int(sim) : 0, {}};
        });
        GanchosRelatorio().Exibir = [this](const QString& html, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) { exibido = html; };
        // Stands in for the viewer's printing: a small PDF beside the page.
        GanchosRelatorio().GerarPdf = [this](const QString& html, const QString&, QString& pdf, QString& motivo) {
            if (!pdfSai) {
                motivo = QStringLiteral("sem navegador");
                return false;
            }
            pdf = QFileInfo(html).absolutePath() + QStringLiteral("/") + QFileInfo(html).completeBaseName() + QStringLiteral(".pdf");
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write("%PDF-1.4 orcamento 12");
            return true;
        };
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        GanchosRelatorio().Exibir = {};
        GanchosRelatorio().GerarPdf = {};
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    TRegistroShell registro;
    QStringList dialogos;
    QString exibido;
    bool pdfSai = true;
};

// F7 on a quote shows its page and, on "Sim", opens the WhatsApp window with
// the page as a PDF ticked to go along; the queue row carries the file itself.
// Unticked, or without a PDF, the text goes alone.
TEST_F(WhatsDoOrcamento, ImpressoNaListaVaiComOPdf) {
    const struct {
        bool pdf, desmarcar;
        const char* anexo;   // the file's bytes in the queue
    } casos[] = {{true, false, "%PDF-1.4 orcamento 12"}, {true, true, ""}, {false, false, ""}};
    int fila = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anexo);
        SCOPED_TRACE(c.pdf ? (c.desmarcar ? "desmarcado" : "com pdf") : "sem pdf");
        pdfSai = c.pdf;
        dialogos.clear();
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnServicos);
        ASSERT_NE(t, nullptr);
        std::unique_ptr<TfrmConsOS> lista(qobject_cast<TfrmConsOS*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnServicos, nullptr})));
        lista->resize(1366, 700);
        lista->show();
        ASSERT_TRUE(lista->PosicionarEm(12));
        bool abriu = false;
        QString caixa;
        QTimer::singleShot(50, [&] {
            auto* w = qobject_cast<TfrmWhatsOS*>(QApplication::activeModalWidget());
            abriu = w != nullptr;
            if (!w) return;
            caixa = w->chkAnexo->isVisibleTo(w) ? w->chkAnexo->text() : QString();
            EXPECT_TRUE(w->chkAnexo->isChecked());
            if (c.desmarcar) QTest::mouseClick(w->chkAnexo, Qt::LeftButton, {}, QPoint(6, w->chkAnexo->height() / 2));
            QTest::keyClick(w, Qt::Key_F2);
            if (w->isVisible()) w->reject();
        });
        QTest::keyClick(lista.get(), Qt::Key_F7);
        ASSERT_TRUE(abriu);
        EXPECT_TRUE(exibido.endsWith(QStringLiteral(".html")));
        EXPECT_EQ(caixa, c.pdf ? QStringLiteral("Enviar também o arquivo  ") + QFileInfo(exibido).completeBaseName() + QStringLiteral(".pdf")
                               : QString());
        EXPECT_TRUE(dialogos.contains(QString::fromUtf8("WhatsApp / Enviar o orçamento ao cliente por WhatsApp para aprovação?")))
            << dialogos.join(QLatin1Char('\n')).toStdString();
        ++fila;
        EXPECT_EQ(Texto("select count(*) from MENSAGEM_ZAP"), QString::number(fila));
        EXPECT_EQ(Texto("select ORIGEM || '|' || FONE || '|' || coalesce(cast(ANEXO_ARQUIVO as varchar(100)), '') from MENSAGEM_ZAP "
                        "order by CODIGO desc rows 1"),
                  QStringLiteral("OS|5548999998888@c.us|") + QLatin1String(c.anexo));
        EXPECT_EQ(Texto("select coalesce(ANEXO, '') from MENSAGEM_ZAP order by CODIGO desc rows 1").isEmpty(), *c.anexo == 0);
        EXPECT_EQ(Texto("select DESCRICAO from OS_EVENTO where TIPO = 'WHATSAPP' order by CODIGO desc rows 1"),
                  QString::fromUtf8("Mensagem ao cliente (ORCAMENTO) pelo Falador no número 48999998888"));
    }
}
}  // namespace
