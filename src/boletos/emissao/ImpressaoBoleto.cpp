#include "boletos/emissao/ImpressaoBoleto.h"

#include "boletos/RegrasBoleto.h"
#include "boletos/gerenciador/BoletosEmitidos.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"

namespace {
TVisualizadorDeBoletos& Visualizador() {
    static TVisualizadorDeBoletos v;
    return v;
}
}  // namespace

void DefinirVisualizadorDeBoletos(TVisualizadorDeBoletos visualizador) { Visualizador() = std::move(visualizador); }

void AbrirPdfNoDesktop(const QString& pdf) {
    if (!Desktop().IniciarDestacado(Desktop().Navegador, {pdf}))
        throw Excecao(QString::fromUtf8("Não foi possível abrir o PDF:\r\n") + pdf);
}

void ImprimirBoletos(const QString& tipoCobranca, const QStringList& pdfs, int titulos) {
    if (pdfs.isEmpty()) {
        if (!regras_boleto::BoletoSoPorPdfDoBanco(tipoCobranca)) return;
        LogAviso(QStringLiteral("Boleto"), QStringLiteral("sem PDF do banco para imprimir"), QStringLiteral("%1 titulo(s)").arg(titulos));
        Avisar(QStringLiteral("Boleto"), QString::fromUtf8("O banco não devolveu o PDF do boleto. Abra a cobrança pelo painel do banco "
                                                           "para imprimir ou enviar."));
        return;
    }
    QStringList arquivos, problemas;
    for (const QString& pdf : pdfs) {
        const TAberturaPdf a = ComoAbrirPdf(pdf);
        switch (a.Tipo) {
        case TAberturaPdf::Arquivo:
            arquivos << a.Caminho;
            break;
        case TAberturaPdf::Link:
            try {
                AbrirNoNavegador(a.Caminho);
            } catch (const std::exception& e) {
                problemas << MensagemDaExcecao(e);
            }
            break;
        case TAberturaPdf::SemPdf:
        case TAberturaPdf::NaoEncontrado:
            problemas << (a.Mensagem.isEmpty() ? QString::fromUtf8("O boleto não tem PDF: ") + pdf : a.Mensagem);
            break;
        }
    }
    if (!arquivos.isEmpty()) {
        if (Visualizador()) {
            Visualizador()(arquivos);
        } else {
            for (const QString& arquivo : arquivos) try {
                    AbrirPdfNoDesktop(arquivo);
                } catch (const std::exception& e) {
                    problemas << MensagemDaExcecao(e);
                }
        }
    }
    if (!problemas.isEmpty()) Avisar(QStringLiteral("Boleto"), QString::fromUtf8("Nem todo boleto pôde ser aberto."), problemas);
}
