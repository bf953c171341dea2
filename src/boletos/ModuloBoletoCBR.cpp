#include "boletos/ModuloBoletoCBR.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/online/RegistroOnline.h"
#include "boletos/RegrasBoleto.h"
#include "checkout/ParcelasVenda.h"
#include "core/data/Dados.h"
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
}  // namespace

QString ParcelasDaOSEmRemessa(TDados& d, int os) { return TitulosEmRemessaPor(d, QStringLiteral("FK_OS"), os); }

bool BaixarBoletosOnlineDaVenda(TDados& d, int venda, QString& oMsg) {
    int baixados = 0;
    return BaixarBoletosOnlinePor(d, QStringLiteral("FK_VENDA"), venda, baixados, oMsg, QStringLiteral("venda %1").arg(venda),
                                  QStringLiteral("Fechamento"));
}

bool TModuloBoletoCBR::GanchoBaixarBoletosDaFaturaNFe(int, const QString&, QString& oMsg, int& oBaixados) {
    // The invoice parcels' own boletos are not issued by this build.
    oMsg.clear();
    oBaixados = 0;
    return true;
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
    // Charging by CNAB file: the new boletos go to the bank in the next remittance.
    if (!RegistroOnlineAtivo(d)) return 0;
    return RegistrarBoletosNovos(d, titulos, oMsg);
}

bool TModuloBoletoCBR::EmitirBoletosDosTitulos(const QList<int>& titulos, QString& oMsg, QStringList& oPdfs) {
    oMsg.clear();
    oPdfs.clear();
    try {
        for (const TBoletoEmitido& b : EmitirBoletos(Dados(), titulos, PastaDosBoletos())) oPdfs << b.Pdf;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return false;
    }
    return true;
}

namespace {
// The NF-e invoice's boletos, reached by the NF-e editor through its own seam.
class TBoletosNFeCBR : public IBoletosNFe {
public:
    bool Existe() const override { return true; }
    TBaixa BaixarBoletosDaFaturaNFe(int nota, const QString& documento, int) override { return Baixar(nota, documento); }
    TBaixa BaixarBoletosOnlineDaNFe(int nota, const QString& documento) override {
        TBaixa b;
        TDados* d = TDados::Atual();
        b.ok = !d || ::BaixarBoletosOnlineDaNFe(*d, nota, documento, b.texto, b.quantos);
        return b;
    }
    // The invoice parcels' own boletos come with the online registration.
    void GerarBoletosDaFatura(TDados&, int, int) override { EmBreve(); }
    void ImprimirBoletoDaFatura(TDados&, int) override { EmBreve(); }

private:
    static void EmBreve() { Informar(QStringLiteral("Boleto"), QString::fromUtf8("Disponível em breve")); }
    static TBaixa Baixar(int nota, const QString& documento) {
        TBaixa b;
        b.ok = ModuloBoleto().GanchoBaixarBoletosDaFaturaNFe(nota, documento, b.texto, b.quantos);
        return b;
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
