// The tabbed form host: one tab per form, the fixed home tab, closing and the icon font.
#include "ui/shell/TDI.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A form that can refuse to close. fechou is set before the refusal, so a test can tell "was asked
// and refused" from "was never asked".
class FormTeste : public QWidget {
public:
    explicit FormTeste(const QString& titulo, bool recusa = false) : m_recusa(recusa) { setWindowTitle(titulo); }
    bool fechou = false;
protected:
    void closeEvent(QCloseEvent* e) override {
        fechou = true;
        if (m_recusa) e->ignore();
        else e->accept();
    }
private:
    bool m_recusa;
};

// Default-constructible, so the host can create it from the class alone. Q_OBJECT in a .cpp file
// needs the .moc include at the end, or the link fails.
class FormTesteProxy : public QWidget {
    Q_OBJECT
public:
    explicit FormTesteProxy(QWidget* pai = nullptr) : QWidget(pai) { setWindowTitle("Classe"); }
};

struct Host {
    QWidget janela;
    QWidget* inicio;
    TTDI* tdi;
    // The home widget starts in the window's own layout, as a direct child of the window, which is
    // the state the host must restore when the last form closes.
    Host() {
        auto* l = new QVBoxLayout(&janela);
        inicio = new QWidget(&janela);
        l->addWidget(inicio);
        tdi = new TTDI(&janela);
        janela.resize(800, 600);
        janela.show();
    }
};
}

TEST(TDI, MesmoFormDuasVezesUmaSoAbaEAtivaSoQuandoMuda) {
    Host h;
    h.tdi->AbaFixa("Inicio", h.inicio);
    auto* a = new FormTeste("Produtos");
    auto* b = new FormTeste("Contas");
    QSignalSpy ativa(h.tdi, &TTDI::OnAbaAtiva);
    QWidget* abaA = h.tdi->MostrarInstancia(a);
    h.tdi->MostrarInstancia(b);
    // The fixed tab counts too: home plus two forms.
    EXPECT_EQ(h.tdi->Quantidade(), 3);
    // The trailing spaces are part of the tab text and are compared exactly.
    EXPECT_EQ(h.tdi->PageControl()->tabText(1), "Produtos         ");
    // Drops the signals from opening the tabs, so that the count covers only the switch back to a.
    ativa.clear();
    EXPECT_EQ(h.tdi->MostrarInstancia(a), abaA);
    EXPECT_EQ(h.tdi->Quantidade(), 3);
    EXPECT_EQ(ativa.count(), 1);
    h.tdi->MostrarInstancia(a);
    EXPECT_EQ(ativa.count(), 1) << "a aba ja era a ativa";
    EXPECT_EQ(h.tdi->Formulario(h.tdi->PageControl()->currentIndex()), a);
}

TEST(TDI, UltimoFormFechadoDevolveOInicioEAvisaSemAbas) {
    Host h;
    h.tdi->AbaFixa("Inicio", h.inicio);
    QPointer<QWidget> var = new FormTeste("Vendas");
    h.tdi->MostrarInstancia(var, &var);
    QSignalSpy semAbas(h.tdi, &TTDI::OnSemAbas);
    h.tdi->Fechar(false);
    // Checked right after the call, with no event processing in between, so the caller's pointer
    // must already be null when Fechar returns.
    EXPECT_TRUE(var.isNull());
    EXPECT_EQ(semAbas.count(), 1);
    // The fixed tab does not stay open alone: it is removed as well, and its widget goes back to
    // the window.
    EXPECT_EQ(h.tdi->Quantidade(), 0);
    EXPECT_FALSE(h.tdi->PageControl()->isVisible());
    EXPECT_EQ(h.inicio->parentWidget(), &h.janela);
    EXPECT_TRUE(h.inicio->isVisible());
}

TEST(TDI, FecharTodasRespeitaQuemRecusaEMantemOInicio) {
    Host h;
    h.tdi->AbaFixa("Inicio", h.inicio);
    QPointer<FormTeste> a = new FormTeste("A"), b = new FormTeste("B", true), c = new FormTeste("C");
    for (QWidget* f : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)}) h.tdi->MostrarInstancia(f);
    h.tdi->Fechar(true);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(c.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(b->fechou);
    // The home tab and B, whose refusal must not stop C from being closed after it.
    EXPECT_EQ(h.tdi->Quantidade(), 2);
    EXPECT_TRUE(h.tdi->TabFixa() != nullptr);
}

TEST(TDI, AbaFixaNaoFechaENaoSeRepete) {
    Host h;
    QWidget* fixa = h.tdi->AbaFixa("Inicio", h.inicio);
    EXPECT_EQ(h.tdi->AbaFixa("Outro", nullptr), fixa);
    EXPECT_EQ(h.tdi->PageControl()->tabText(0), "Inicio");
    h.tdi->SetMostrarMenuPopup(true);
    EXPECT_TRUE(h.tdi->MostrarMenuPopup());
    h.tdi->FecharAba(0);
    // An index with no tab must be ignored, just like closing the fixed tab above and Ctrl+F4
    // below.
    h.tdi->FecharAba(7);
    QTest::keyClick(&h.janela, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(h.tdi->Quantidade(), 1);
    EXPECT_TRUE(h.tdi->NoInicio());
}

TEST(TDI, FormQueSoEscondiaEhLiberadoAoSerAdotado) {
    Host h;
    QPointer<QWidget> f = new FormTeste("Lista");
    // Without this attribute close() only hides a widget, so the form would live on unless the
    // host arranges its release.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    h.tdi->MostrarInstancia(f, &f);
    QWidget* form = f;
    form->close();
    // No event loop is running, so the deferred delete has to be dispatched by hand before f can
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(h.tdi->Quantidade(), 0);
}

TEST(TDI, FormularioDaClasseReaproveitaAAbaSemMulti) {
    Host h;
    h.tdi->MostrarFormulario<FormTesteProxy>();
    h.tdi->MostrarFormulario<FormTesteProxy>();
    EXPECT_EQ(h.tdi->Quantidade(), 1);
    // With true the same class gets a second tab; the calls without it reused the first.
    h.tdi->MostrarFormulario<FormTesteProxy>(true);
    EXPECT_EQ(h.tdi->Quantidade(), 2);
    EXPECT_EQ(h.tdi->PageControl()->tabText(0), "Classe       ");
}

TEST(IconesERP, FonteEmbutidaDesenhaOsGlifos) {
    ASSERT_TRUE(TemIconesERP());
    EXPECT_EQ(CarregarIconesERP(), "RED Uviriv");
    for (const char16_t cp : {0xF015, 0xF1AD, 0xF0C0, 0xF7D9}) {
        const QImage img = BitmapDoIconeERP(QString(QChar(cp)), Qt::black, 32, 24);
        // Counts pixels more than half opaque. Over 20 of them shows that something was drawn, and
        // the transparent corner checked below shows that the background was not filled.
        int opacos = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) opacos += qAlpha(img.pixel(x, y)) > 128;
        EXPECT_GT(opacos, 20) << std::hex << int(cp);
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    }
}

#include "TDITeste.moc"
