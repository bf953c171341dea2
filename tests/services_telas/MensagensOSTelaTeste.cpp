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
#include <QModelIndex>
#include "services/OSController.h"
#include "ui/grid/Grade.h"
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
    // Moves the grid to a row, as the arrows do.
    static void IrPara(TfrmCadMsgOS& f, int linha) {
        f.dgTpl->setCurrentIndex(f.dgTpl->model()->index(linha, 0));
        QApplication::processEvents();
    }
    static QModelIndex CelulaDe(TfrmCadMsgOS& f, int linha, const char* campo) {
        return f.dgTpl->model()->index(linha, f.dgTpl->ColunaDoCampo(QLatin1String(campo))->Indice());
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
    IrPara(*f, 2);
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
    IrPara(f, 0);
    f.memoTexto->setPlainText(QStringLiteral("  "));
    IrPara(f, 1);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / O texto da mensagem não pode ficar vazio! Para desligar a oferta, "
                                                   "desmarque o Ativo."));
    EXPECT_EQ(f.dgTpl->currentIndex().row(), 0);
    EXPECT_EQ(f.memoTexto->toPlainText(), QStringLiteral("  ")) << "the refused text stays to be mended";
    f.memoTexto->setPlainText(QStringLiteral("Orcamento {OS} pronto"));
    IrPara(f, 1);
    EXPECT_EQ(Texto("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'ORCAMENTO'"), "Orcamento {OS} pronto");
    EXPECT_EQ(f.dgTpl->currentIndex().row(), 1);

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
        IrPara(f, 1);
    }
}

// The grid's "Ativo": "Sim"/"Não" for S/N and anything else as stored; typed,
// it takes Sim/S, Não/Nao/N in any case or empty (stored null, which still
// offers the message), and refuses the rest with nothing written.
TEST_F(TelaMensagensOS, AtivoDaGradeAceitaSimNaoOuVazio) {
    Sql("update OS_MSG_TEMPLATE set ATIVO = null where EVENTO = 'APROVACAO'");
    Sql("update OS_MSG_TEMPLATE set ATIVO = 'x' where EVENTO = 'CONCLUSAO'");
    TfrmCadMsgOS f(*dados);
    f.show();
    QStringList titulos;
    for (int c = 0; c < f.dgTpl->QtdColunas(); ++c) titulos << f.dgTpl->Coluna(c)->Titulo();
    EXPECT_EQ(titulos.join(QLatin1Char('|')), QString::fromUtf8("Cód.|Evento|Descrição|Texto|Ativo"));
    auto* m = f.dgTpl->model();
    EXPECT_EQ(m->data(CelulaDe(f, 0, "ATIVO")).toString() + "|" + m->data(CelulaDe(f, 1, "ATIVO")).toString() + "|" +
                  m->data(CelulaDe(f, 2, "ATIVO")).toString(),
              "Sim||x");
    QTest::keyClick(f.dgTpl, Qt::Key_Insert);
    EXPECT_EQ(m->rowCount(), 3) << "no template is added in the grid";

    const auto gravado = [&] { return Texto("select coalesce(ATIVO, '<null>') from OS_MSG_TEMPLATE where EVENTO = 'ORCAMENTO'"); };
    const struct {
        QString digitado;
        const char* mostrado;
        const char* gravado;
        bool oferecida;   // the quote's text is still offered for an order
        bool recusado;
    } casos[] = {
        {QString::fromUtf8("Não"), "Não", "N", false, false}, {QStringLiteral("sim"), "Sim", "S", true, false},
        {QStringLiteral("nao"), "Não", "N", false, false},     {QStringLiteral("S"), "Sim", "S", true, false},
        {QStringLiteral("n"), "Não", "N", false, false},       {QStringLiteral(""), "", "<null>", true, false},
        {QStringLiteral("talvez"), "", "<null>", true, true},   {QStringLiteral("Sim, claro"), "", "<null>", true, true},
        {QStringLiteral("1"), "", "<null>", true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        dialogos.clear();
        m->setData(CelulaDe(f, 0, "ATIVO"), c.digitado);
        EXPECT_EQ(dialogos.join(';'), c.recusado ? QString::fromUtf8("Atenção / Use Sim ou Não.") : QString());
        EXPECT_EQ(m->data(CelulaDe(f, 0, "ATIVO")).toString(), QString::fromUtf8(c.mostrado));
        dialogos.clear();
        QTest::keyClick(&f, Qt::Key_F4);
        EXPECT_EQ(gravado(), c.gravado);
        EXPECT_EQ(TOSController::MontarMensagemOS(*dados, 3, QStringLiteral("ORCAMENTO")).isEmpty(), !c.oferecida);
    }

    // A cell still being typed in is saved by F4; a row the rules refuse
    // writes nothing.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.dgTpl->setCurrentIndex(CelulaDe(f, 0, "DESCRICAO"));
    f.dgTpl->edit(CelulaDe(f, 0, "DESCRICAO"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("  Quote pronto "));
    dialogos.clear();
    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Mensagens gravadas!"));
    EXPECT_EQ(Texto("select DESCRICAO from OS_MSG_TEMPLATE where CODIGO = 1"), "Quote pronto");
    EXPECT_EQ(m->data(CelulaDe(f, 0, "DESCRICAO")).toString(), "Quote pronto");
    const QString antes = Texto("select list(EVENTO || '|' || DESCRICAO, ';') from OS_MSG_TEMPLATE");
    const struct {
        const char* campo;
        QString digitado;
        const char* erro;
    } recusas[] = {{"EVENTO", QStringLiteral("  "), "Informe o evento da mensagem."},
                   {"EVENTO", QString(21, QLatin1Char('E')), "O evento passa de 20 caracteres."},
                   {"DESCRICAO", QString(61, QLatin1Char('D')), "A descrição passa de 60 caracteres."}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.campo);
        const QString anterior = m->data(CelulaDe(f, 0, r.campo)).toString();
        m->setData(CelulaDe(f, 0, r.campo), r.digitado);
        dialogos.clear();
        QTest::keyClick(&f, Qt::Key_F4);
        EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / ") + QString::fromUtf8(r.erro));
        EXPECT_EQ(Texto("select list(EVENTO || '|' || DESCRICAO, ';') from OS_MSG_TEMPLATE"), antes);
        m->setData(CelulaDe(f, 0, r.campo), anterior);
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
