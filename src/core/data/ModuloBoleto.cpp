#include "core/data/ModuloBoleto.h"

namespace {
const char* const kSemModulo = "O módulo de boleto não está carregado.";

std::unique_ptr<IModuloBoleto>& Instalado() {
    static std::unique_ptr<IModuloBoleto> modulo = std::make_unique<IModuloBoleto>();
    return modulo;
}
}  // namespace

bool IModuloBoleto::GanchoBaixarBoletosDaFaturaNFe(int, const QString&, QString& oMsg, int& oBaixados) {
    oMsg.clear();
    oBaixados = 0;
    return true;
}

bool IModuloBoleto::GanchoBaixarBoletosDaOS(int, QString& oMsg, QString& oEmRemessa) {
    oMsg.clear();
    oEmRemessa.clear();
    return true;
}

bool IModuloBoleto::GanchoRegistroOnlineAtivo() { return false; }

bool IModuloBoleto::GanchoBaixarBoletoDoTitulo(int, const QString&, const QString&, QString& oMsg) {
    oMsg = QString::fromUtf8(kSemModulo);
    return false;
}

int IModuloBoleto::GanchoRegistrarBoletosNovos(const QList<int>&, QString& oMsg) {
    oMsg = QString::fromUtf8(kSemModulo);
    return -1;
}

bool IModuloBoleto::EmitirBoletosDosTitulos(const QList<int>&, const QString&, QString& oMsg, QStringList& oPdfs) {
    oMsg = QString::fromUtf8("Disponível em breve");
    oPdfs.clear();
    return false;
}

void IModuloBoleto::ImprimirBoletos(const QList<int>&, const QStringList&) {}

bool IModuloBoleto::ImprimirBoletosRegistrados(const QList<int>&, const QString&, QString& oMsg, QStringList& oPdfs) {
    oMsg.clear();
    oPdfs.clear();
    return false;
}

void IModuloBoleto::OferecerEnvioPorEmail(const QList<int>&, const QStringList&) {}

IModuloBoleto& ModuloBoleto() { return *Instalado(); }

void InstalarModuloBoleto(std::unique_ptr<IModuloBoleto> modulo) {
    Instalado() = modulo ? std::move(modulo) : std::make_unique<IModuloBoleto>();
}
