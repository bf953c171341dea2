#include "boletos/ModuloBoletoCBR.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/emissao/EmailBoleto.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/emissao/ImpressaoBoleto.h"
#include "boletos/fatura/BoletosDaFatura.h"
#include "boletos/gerenciador/BoletosEmitidos.h"
#include "boletos/online/RegistroOnline.h"
#include "boletos/RegrasBoleto.h"
#include "checkout/ParcelasVenda.h"
#include "core/data/Dados.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {

TDados& Dados() {
    TDados* d = TDados::Atual();
    if (!d) throw Excecao(QString::fromUtf8("O módulo de boleto não tem banco de dados aberto."));
    return *d;
}

// A slip opened with the desktop's program to be printed (the bank's link
// only when https).
void AbrirParaImprimir(const QString& pdf) {
    const TAberturaPdf a = ComoAbrirPdf(pdf);
    if (a.Tipo == TAberturaPdf::Link) return AbrirNoNavegador(a.Caminho);
    if (a.Tipo != TAberturaPdf::Arquivo) throw Excecao(a.Mensagem);
    if (!Desktop().IniciarDestacado(Desktop().Navegador, {a.Caminho}))
        throw Excecao(QString::fromUtf8("Não foi possível abrir o PDF:\r\n") + a.Caminho);
}
}  // namespace

QString ParcelasDaOSEmRemessa(TDados& d, int os) { return TitulosEmRemessaPor(d, QStringLiteral("FK_OS"), os); }

bool BaixarBoletosOnlineDaVenda(TDados& d, int venda, QString& oMsg) {
    int baixados = 0;
    return BaixarBoletosOnlinePor(d, QStringLiteral("FK_VENDA"), venda, baixados, oMsg, QStringLiteral("venda %1").arg(venda),
                                  QStringLiteral("Fechamento"));
}

bool TModuloBoletoCBR::GanchoBaixarBoletosDaFaturaNFe(int nfe, const QString& doc, QString& oMsg, int& oBaixados) {
    return BaixarBoletosDaFaturaNFe(Dados(), nfe, doc, oMsg, oBaixados, 0);
}

bool TModuloBoletoCBR::GanchoBaixarBoletosDaOS(int os, QString& oMsg, QString& oEmRemessa) {
    oEmRemessa.clear();
    TDados& d = Dados();
    int baixados = 0;
    if (!BaixarBoletosOnlineDaOS(d, os, oMsg, baixados)) return false;
    oEmRemessa = ParcelasDaOSEmRemessa(d, os);
    return true;
}

bool TModuloBoletoCBR::GanchoRegistroOnlineAtivo() { return RegistroOnlineAtivo(Dados()); }

bool TModuloBoletoCBR::GanchoBaixarBoletoDoTitulo(int titulo, const QString& modulo, const QString& doc, QString& oMsg) {
    return BaixarBoletoOnlineDoTitulo(Dados(), titulo, modulo, doc, oMsg);
}

int TModuloBoletoCBR::GanchoRegistrarBoletosNovos(const QList<int>& titulos, QString& oMsg) {
    oMsg.clear();
    TDados& d = Dados();
    // Charging by CNAB file: nothing is registered here, and the caller reads
    // any count below 1 as a failure, so it gets one with the reason (0 would
    // be a failure without a word) and no title is touched.
    if (!RegistroOnlineAtivo(d)) {
        oMsg = QString::fromUtf8("O registro online do boleto está desligado: o boleto novo não foi registrado.");
        return -1;
    }
    return RegistrarBoletosNovos(d, titulos, oMsg);
}

bool TModuloBoletoCBR::EmitirBoletosDosTitulos(const QList<int>& titulos, const QString& modulo, QString& oMsg, QStringList& oPdfs) {
    oMsg.clear();
    oPdfs.clear();
    try {
        for (const TBoletoEmitido& b : EmitirBoletos(Dados(), titulos, PastaDosBoletos(), modulo)) oPdfs << b.Pdf;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return false;
    }
    return !oPdfs.isEmpty();
}

void TModuloBoletoCBR::ImprimirBoletos(const QList<int>& titulos, const QStringList& pdfs) {
    TConfigCobranca c;
    LerConfigCobranca(Dados(), c);
    ::ImprimirBoletos(c.TipoCobranca, pdfs, titulos.size());
}

// Each slip drawn and opened to be printed; the ones that did not come out
// are named in `oMsg`.
bool TModuloBoletoCBR::ImprimirBoletosRegistrados(const QList<int>& titulos, const QString& modulo, QString& oMsg,
                                                  QStringList& oPdfs) {
    oMsg.clear();
    oPdfs.clear();
    QStringList recusas;
    try {
        for (const TBoletoEmitido& b : ::ImprimirBoletosRegistrados(Dados(), titulos, PastaDosBoletos(), modulo, recusas)) {
            AbrirParaImprimir(b.Pdf);
            oPdfs << b.Pdf;
        }
    } catch (const std::exception& e) {
        recusas << MensagemDaExcecao(e);
    }
    if (!recusas.isEmpty())
        oMsg = QString::fromUtf8("Não saiu para imprimir:\r\n") + recusas.join(QStringLiteral("\r\n"));
    return recusas.isEmpty() && !oPdfs.isEmpty();
}

void TModuloBoletoCBR::OferecerEnvioPorEmail(const QList<int>& titulos, const QStringList& pdfs) {
    OferecerBoletosPorEmail(Dados(), titulos, pdfs);
}

namespace {
// The NF-e invoice's boletos, reached by the NF-e editor through its own seam.
class TBoletosNFeCBR : public IBoletosNFe {
public:
    bool Existe() const override { return true; }
    TBaixa BaixarBoletosDaFaturaNFe(int nota, const QString& documento, int parcela) override {
        TBaixa b;
        TDados* d = TDados::Atual();
        b.ok = !d || ::BaixarBoletosDaFaturaNFe(*d, nota, documento, b.texto, b.quantos, parcela);
        return b;
    }
    TBaixa BaixarBoletosOnlineDaNFe(int nota, const QString& documento) override {
        TBaixa b;
        TDados* d = TDados::Atual();
        b.ok = !d || ::BaixarBoletosOnlineDaNFe(*d, nota, documento, b.texto, b.quantos);
        return b;
    }
    void GerarBoletosDaFatura(TDados& d, int nota, int parcela) override {
        QStringList pdfs;
        for (const TBoletoDaFatura& b : ::GerarBoletosDaFatura(d, nota, parcela)) pdfs << b.Pdf;
        if (pdfs.isEmpty()) return void(Informar(QStringLiteral("Boleto"), QString::fromUtf8("Todas as parcelas já têm boleto.")));
        Informar(QStringLiteral("Boleto"), QString::fromUtf8("Boleto(s) gerado(s):\r\n") + pdfs.join(QStringLiteral("\r\n")));
    }
    // Shown by the boleto viewer (the bank's link in the browser, only when https).
    void ImprimirBoletoDaFatura(TDados& d, int parcela) override {
        const TAberturaPdf a = ComoAbrirPdf(PdfDoBoletoDaFatura(d, parcela));
        if (a.Tipo == TAberturaPdf::Link) return AbrirNoNavegador(a.Caminho);
        if (a.Tipo != TAberturaPdf::Arquivo) throw Excecao(a.Mensagem);
        ::ImprimirBoletos(QString(), {a.Caminho}, 1);
    }
};

// A sale's installment deleted: its boleto written off first.
class TBaixaBoletoParcelaCBR : public IBaixaBoletoParcela {
public:
    bool BaixarBoletoOnlineDoTitulo(TDados&, int titulo, const QString& origem, const QString& documento,
                                    QString& mensagem) override {
        return ModuloBoleto().GanchoBaixarBoletoDoTitulo(titulo, origem, documento, mensagem);
    }
};
}  // namespace

void InstalarBoletos() {
    InstalarModuloBoleto(std::make_unique<TModuloBoletoCBR>());
    DefinirBoletosNFe(std::make_shared<TBoletosNFeCBR>());
    DefinirBaixaBoletoParcela(std::make_shared<TBaixaBoletoParcelaCBR>());
    ServicosVizinhos().GanchoEstornoFinanceiro = [](int venda, QString& mensagem) {
        TDados* d = TDados::Atual();
        return !d || BaixarBoletosOnlineDaVenda(*d, venda, mensagem);
    };
}
