// The slips just issued put in front of the operator: the files shown by the
// boleto viewer, the bank's https link in the browser, what cannot be opened
// reported; a bank that gives only its own PDF and gave none is reported with
// nothing opened; without a viewer the desktop's PDF program opens each file.
#include "boletos/emissao/ImpressaoBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"

#include <gtest/gtest.h>

namespace {
class ImpressaoBoleto : public LojaDoBoleto {
protected:
    void SetUp() override {
        LojaDoBoleto::SetUp();
        m_antes = Desktop().IniciarDestacado;
        Desktop().IniciarDestacado = [this](const QString& programa, const QStringList& argumentos) {
            abertos << programa + QLatin1Char(' ') + argumentos.join(QLatin1Char(' '));
            return true;
        };
        DefinirVisualizadorDeBoletos([this](const QStringList& pdfs) { vistos << pdfs; });
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            avisos << p;
            return TRespostaDialogo{std::max(0, p.padrao), {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        DefinirVisualizadorDeBoletos({});
        Desktop().IniciarDestacado = m_antes;
        LojaDoBoleto::TearDown();
    }
    QString Pdf(const char* nome) {
        const QString p = NaPasta(QLatin1String(nome));
        GravarTexto(p, QStringLiteral("%PDF-1.4"));
        return p;
    }
    QStringList abertos, vistos;
    QList<TPedidoDialogo> avisos;

private:
    std::function<bool(const QString&, const QStringList&)> m_antes;
};

TEST_F(ImpressaoBoleto, ArquivosNoVisualizadorLinkNoNavegadorEOQueFaltaAvisado) {
    const QString a = Pdf("a.pdf"), b = Pdf("b.pdf"), falta = NaPasta(QStringLiteral("sumiu.pdf"));
    const QString https = QStringLiteral("https://banco.example/boleto/1.pdf"), http = QStringLiteral("http://banco.example/boleto/2.pdf");
    ImprimirBoletos(QStringLiteral("cobBradesco"), {a, https, falta, b, http}, 5);
    EXPECT_EQ(vistos, (QStringList{a, b}));
    EXPECT_EQ(abertos, QStringList{Desktop().Navegador + QLatin1Char(' ') + https});
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].titulo, QStringLiteral("Boleto"));
    EXPECT_EQ(avisos[0].detalhes.size(), 2);
    EXPECT_TRUE(avisos[0].detalhes.join(QLatin1Char('\n')).contains(falta));
    EXPECT_TRUE(avisos[0].detalhes.join(QLatin1Char('\n')).contains(http));
}

TEST_F(ImpressaoBoleto, BancoDoPdfSemPdfAvisaENadaAbre) {
    struct Caso {
        const char* tipo;
        bool avisa;
    };
    for (const Caso& c : {Caso{"cobBancoAsaas", true}, Caso{"cobBancoCora", true}, Caso{"cobBradesco", false}}) {
        avisos.clear();
        ImprimirBoletos(QLatin1String(c.tipo), {}, 3);
        EXPECT_TRUE(vistos.isEmpty() && abertos.isEmpty()) << c.tipo;
        ASSERT_EQ(avisos.size(), c.avisa ? 1 : 0) << c.tipo;
        if (c.avisa)
            EXPECT_EQ(avisos[0].mensagem, QString::fromUtf8("O banco não devolveu o PDF do boleto. Abra a cobrança pelo painel do banco "
                                                            "para imprimir ou enviar."));
    }
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Boleto")).filter(QStringLiteral("sem PDF do banco para imprimir")).size(), 2);
}

TEST_F(ImpressaoBoleto, SemVisualizadorCadaArquivoAbreNoProgramaDePdf) {
    DefinirVisualizadorDeBoletos({});
    const QString a = Pdf("a.pdf"), b = Pdf("b.pdf");
    ImprimirBoletos(QStringLiteral("cobBradesco"), {a, b}, 2);
    EXPECT_EQ(abertos, (QStringList{Desktop().Navegador + QLatin1Char(' ') + a, Desktop().Navegador + QLatin1Char(' ') + b}));
    // The desktop's program does not start: the operator is told which file.
    Desktop().IniciarDestacado = [](const QString&, const QStringList&) { return false; };
    ImprimirBoletos(QStringLiteral("cobBradesco"), {a}, 1);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].detalhes.join(QLatin1Char('\n')).contains(a));
}
}  // namespace
