#include "boletos/RegrasBoleto.h"

#include "platform/fiscal/boleto/BancosBoleto.h"

namespace regras_boleto {

bool EhBanco(const QString& tipo, const char* nome) { return tipo.trimmed().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; }

QString NomeDoBanco(const QString& t) {
    if (EhBanco(t, "cobBancoC6")) return QStringLiteral("C6 Bank");
    if (EhBanco(t, "cobBancoInter")) return QStringLiteral("Banco Inter");
    if (EhBanco(t, "cobBTGPactual")) return QStringLiteral("BTG Pactual");
    if (EhBanco(t, "cobBancoCora")) return QStringLiteral("Cora");
    if (EhBanco(t, "cobBancoAsaas")) return QStringLiteral("Asaas");
    return QStringLiteral("banco");
}

bool VersaoV2(const QString& versao) {
    const QString v = versao.trimmed().toUpper();
    bool numero = false;
    const int n = v.toInt(&numero);
    return v == QLatin1String("V2") || (numero && n == 2);
}

bool BoletoSoPorPdfDoBanco(const QString& t) { return EhBanco(t, "cobBancoAsaas") || EhBanco(t, "cobBancoCora"); }
bool BancoSoRegistraPelaApi(const QString& t) { return BoletoSoPorPdfDoBanco(t); }

bool BancoNumeraOBoleto(const QString& t, bool online, const QString& versao, const QString& carteira) {
    if (BoletoSoPorPdfDoBanco(t)) return true;
    if (!EhBanco(t, "cobBancoC6") || !online) return false;
    const QString c = carteira.trimmed();
    if (VersaoV2(versao)) return c == QLatin1String("15") || c == QLatin1String("21");
    return c != QLatin1String("16");
}

bool BoletoImpressoPeloPdfDoBanco(const QString& t, bool online, const QString& versao, const QString& carteira) {
    return BancoNumeraOBoleto(t, online, versao, carteira) || (EhBanco(t, "cobBancoInter") && online);
}

bool BaixaPeloIdDaCobranca(const QString& t, bool pix) {
    return EhBanco(t, "cobBancoC6") || EhBanco(t, "cobBTGPactual") || EhBanco(t, "cobBancoCora") ||
           EhBanco(t, "cobBancoAsaas") || (EhBanco(t, "cobBancoInter") && pix);
}

TAmbienteBanco AmbienteDoBanco(const QString& t, bool homologacao) {
    if (!homologacao) return TAmbienteBanco::Producao;
    return EhBanco(t, "cobBancoAsaas") ? TAmbienteBanco::Sandbox : TAmbienteBanco::Homologacao;
}

bool CredenciaisInformadas(const QString& t, const QString& clientId, const QString& keyUser, const QString& arqCrt,
                           const QString& arqPfx) {
    if (EhBanco(t, "cobBancoAsaas")) return !keyUser.trimmed().isEmpty();
    return !clientId.trimmed().isEmpty() || !arqPfx.trimmed().isEmpty() || !arqCrt.trimmed().isEmpty();
}

QString MensagemFaltamCredenciais(const QString& t) {
    if (EhBanco(t, "cobBancoAsaas"))
        return QStringLiteral("Informe a chave de API do Asaas no campo Key User para utilizar o registro online.");
    return QStringLiteral("Informe as credenciais da API (Client ID/Secret e/ou certificado) para utilizar o registro online.");
}

bool BancoSemImplementacao(const QString& t) {
    const boleto::TBancoConhecido* b = boleto::BancoPorTipo(t);
    return !b || b->Numero == 0;
}

bool BoletoVivoNoBanco(const QString& s) {
    const QString t = s.trimmed().toUpper();
    return t == QLatin1String("R") || t == QLatin1String("P");
}

}  // namespace regras_boleto
