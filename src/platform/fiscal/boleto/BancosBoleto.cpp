#include "platform/fiscal/boleto/BancosBoleto.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

namespace boleto {

const QList<TBancoConhecido>& BancosConhecidos() {
    static const QList<TBancoConhecido> bancos = {
        {QStringLiteral("cobBancoDoBrasil"), 1, QStringLiteral("BANCO DO BRASIL"), true},
        {QStringLiteral("cobBradesco"), 237, QStringLiteral("BRADESCO"), true},
        {QStringLiteral("cobItau"), 341, QStringLiteral("BANCO ITAU SA"), true},
        {QStringLiteral("cobBancoC6"), 336, QStringLiteral("BANCO C6 SA"), false},
        {QStringLiteral("cobBancoInter"), 77, QStringLiteral("BANCO INTER"), false},
        {QStringLiteral("cobBTGPactual"), 208, QStringLiteral("BTG PACTUAL"), false},
        {QStringLiteral("cobBancoCora"), 403, QStringLiteral("CORA SCD"), false},
        {QStringLiteral("cobBancoAsaas"), 461, QStringLiteral("ASAAS IP"), false},
    };
    return bancos;
}

const TBancoConhecido* BancoPorTipo(const QString& tipo) {
    const QString t = tipo.trimmed();
    for (const TBancoConhecido& b : BancosConhecidos())
        if (b.TipoCobranca.compare(t, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

const TBancoConhecido* BancoPorNumero(int numero) {
    for (const TBancoConhecido& b : BancosConhecidos())
        if (b.Numero == numero) return &b;
    return nullptr;
}

const QList<TTipoCobranca>& TiposDeCobranca() {
    using A = TAcessoCobranca;
    // A type carried by a correspondent bank ("…Bradesco", "…Itau") prints
    // that bank's number: it is the one the slip's code is paid through.
    static const QList<TTipoCobranca> tipos = {
        {"cobNenhum", 0, "", A::Cnab},
        {"cobBancoDoBrasil", 1, "BANCO DO BRASIL", A::Cnab},
        {"cobSantander", 33, "SANTANDER", A::CnabEApi},
        {"cobCaixaEconomica", 104, "CAIXA ECONOMICA FEDERAL", A::CnabEApi},
        {"cobCaixaSicob", 104, "CAIXA ECONOMICA FEDERAL", A::Cnab},
        {"cobBradesco", 237, "BRADESCO", A::CnabEApi},
        {"cobItau", 341, "BANCO ITAU SA", A::CnabEApi},
        {"cobBancoMercantil", 389, "BANCO MERCANTIL DO BRASIL", A::Cnab},
        {"cobSicred", 748, "SICREDI", A::CnabEApi},
        {"cobBancoob", 756, "SICOOB", A::CnabEApi},
        {"cobBanrisul", 41, "BANRISUL", A::CnabEApi},
        {"cobBanestes", 21, "BANESTES", A::Cnab},
        {"cobHSBC", 399, "HSBC", A::Cnab},
        {"cobBancoDoNordeste", 4, "BANCO DO NORDESTE", A::Cnab},
        {"cobBRB", 70, "BRB - BANCO DE BRASILIA", A::Cnab},
        {"cobBicBanco", 320, "BICBANCO", A::Cnab},
        {"cobBradescoSICOOB", 237, "BRADESCO", A::Cnab},
        {"cobBancoSafra", 422, "BANCO SAFRA", A::CnabEApi},
        {"cobSafraBradesco", 237, "BRADESCO", A::Cnab},
        {"cobBancoCECRED", 85, "AILOS", A::Cnab},
        {"cobBancoDaAmazonia", 3, "BANCO DA AMAZONIA", A::Cnab},
        {"cobBancoDoBrasilSICOOB", 1, "BANCO DO BRASIL", A::Cnab},
        {"cobUniprime", 99, "UNIPRIME", A::Cnab},
        {"cobUnicredRS", 136, "UNICRED", A::Cnab},
        {"cobBanese", 47, "BANESE", A::Cnab},
        {"cobCrediSIS", 97, "CREDISIS", A::CnabEApi},
        {"cobUnicredES", 136, "UNICRED", A::Cnab},
        {"cobBancoCresolSCRS", 133, "CRESOL", A::Cnab},
        {"cobCitiBank", 745, "CITIBANK", A::Cnab},
        {"cobBancoABCBrasil", 246, "BANCO ABC BRASIL", A::Cnab},
        {"cobDaycoval", 707, "BANCO DAYCOVAL", A::Cnab},
        {"cobUniprimeNortePR", 84, "UNIPRIME NORTE DO PARANA", A::Cnab},
        {"cobBancoPine", 643, "BANCO PINE", A::Cnab},
        {"cobBancoPineBradesco", 237, "BRADESCO", A::Cnab},
        {"cobUnicredSC", 136, "UNICRED", A::Cnab},
        {"cobBancoAlfa", 25, "BANCO ALFA", A::Cnab},
        {"cobBancoDoBrasilAPI", 1, "BANCO DO BRASIL", A::CnabEApi},
        {"cobBancoDoBrasilWS", 1, "BANCO DO BRASIL", A::CnabEApi},
        {"cobBancoCresol", 133, "CRESOL", A::CnabEApi},
        {"cobMoneyPlus", 274, "MONEY PLUS", A::Cnab},
        {"cobBancoC6", 336, "BANCO C6 SA", A::CnabEApi},
        {"cobBancoRendimento", 633, "BANCO RENDIMENTO", A::Cnab},
        {"cobBancoInter", 77, "BANCO INTER", A::CnabEApi},
        {"cobBancoSofisaSantander", 33, "SANTANDER", A::Cnab},
        {"cobBS2", 218, "BANCO BS2", A::Cnab},
        {"cobPenseBankAPI", 0, "PENSEBANK", A::CnabEApi},
        {"cobBTGPactual", 208, "BTG PACTUAL", A::CnabEApi},
        {"cobBancoOriginal", 212, "BANCO ORIGINAL", A::Cnab},
        {"cobBancoVotorantim", 655, "BANCO VOTORANTIM", A::Cnab},
        {"cobBancoPefisa", 174, "PEFISA", A::Cnab},
        {"cobBancoFibra", 224, "BANCO FIBRA", A::Cnab},
        {"cobBancoSofisaItau", 341, "BANCO ITAU SA", A::Cnab},
        {"cobBancoIndustrialBrasil", 604, "BANCO INDUSTRIAL DO BRASIL", A::Cnab},
        {"cobBancoAthenaBradesco", 237, "BRADESCO", A::Cnab},
        {"cobBancoQITechSCD", 329, "QI SCD", A::Cnab},
        {"cobBancoUY3", 457, "UY3 SCD", A::Cnab},
        {"cobBancoBocomBBM", 107, "BANCO BOCOM BBM", A::Cnab},
        {"cobBancoSicoob", 756, "SICOOB", A::CnabEApi},
        {"cobBancoSisprime", 0, "SISPRIME", A::Cnab},
        {"cobBancoAilos", 85, "AILOS", A::Cnab},
        {"cobBancoCora", 403, "CORA SCD", A::SoApi},
        {"cobBancoSulcredi", 322, "SULCREDI", A::Cnab},
        {"cobBancoCredisan", 89, "CREDISAN", A::Cnab},
        {"cobBancoSofisa", 637, "BANCO SOFISA", A::Cnab},
        {"cobBancoVortx", 310, "VORTX", A::Cnab},
        {"cobBancoAsaas", 461, "ASAAS IP", A::SoApi},
        {"cobBancoMultiplicaBradesco", 237, "BRADESCO", A::Cnab},
        {"cobBancoPetraBradesco", 237, "BRADESCO", A::Cnab},
        {"cobBancoSisprimeAPI", 84, "SISPRIME", A::Cnab},
    };
    return tipos;
}

const TTipoCobranca* TipoDeCobranca(const QString& nome) {
    const QString n = nome.trimmed();
    for (const TTipoCobranca& t : TiposDeCobranca())
        if (n.compare(QLatin1String(t.Nome), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

namespace {
// Bradesco's nosso número check digit: modulo 11 with weights 2..7 over the
// wallet and the number; rest 1 prints "P", rest 0 prints 0.
QString DvBradesco(const QString& carteira, const QString& numero) {
    const QString base = carteira + numero;
    int soma = 0, peso = 2;
    for (int i = base.size() - 1; i >= 0; --i) {
        soma += (base[i].unicode() - '0') * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    if (resto == 0) return QStringLiteral("0");
    if (resto == 1) return QStringLiteral("P");
    return QString::number(11 - resto);
}
// The bank's numbers come zero-padded to its own width.
QString SemZerosAEsquerda(const QString& n) {
    QString t = n.trimmed();
    while (t.size() > 1 && t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
    return t;
}
}  // namespace

QString CampoLivre(const TContaBoleto& c, const QString& nossoNumero) {
    switch (c.Banco) {
    case 1: {
        // Agreement of 7 digits: six zeros, agreement, the 10-digit number, wallet.
        const QString convenio = Zeros(c.Convenio, 7, "Convênio");
        return QStringLiteral("000000") + convenio + Zeros(nossoNumero, 10, "Nosso número") + Zeros(c.Carteira, 2, "Carteira");
    }
    case 237:
        return Zeros(c.Agencia, 4, "Agência") + Zeros(c.Carteira, 2, "Carteira") + Zeros(nossoNumero, 11, "Nosso número") +
               Zeros(c.Conta, 7, "Conta") + QLatin1Char('0');
    case 341: {
        const QString ag = Zeros(c.Agencia, 4, "Agência"), conta = Zeros(c.Conta, 5, "Conta");
        const QString cart = Zeros(c.Carteira, 3, "Carteira"), nn = Zeros(nossoNumero, 8, "Nosso número");
        return cart + nn + QString::number(Modulo10(ag + conta + cart + nn)) + ag + conta +
               QString::number(Modulo10(ag + conta)) + QStringLiteral("000");
    }
    default:
        throw Excecao(QString::fromUtf8("O boleto do banco %1 vem desenhado pelo próprio banco.").arg(c.Banco));
    }
}

QString CampoLivreRegistrado(const TContaBoleto& c, const QString& nossoNumero) {
    switch (c.Banco) {
    case 77:
        // Agency, wallet, beneficiary code, the bank's 11-digit number.
        return Zeros(c.Agencia, 4, "Agência") + Zeros(c.Carteira, 3, "Carteira") + Zeros(c.CodigoCedente, 7, "Código do cedente") +
               Zeros(SemZerosAEsquerda(nossoNumero), 11, "Nosso número");
    case 336:
        // Beneficiary code, the 10-digit number, wallet, and who issued the
        // slip (3 the bank, 4 the beneficiary: kept in the modality).
        return Zeros(c.CodigoCedente, 12, "Código do cedente") + Zeros(SemZerosAEsquerda(nossoNumero), 10, "Nosso número") +
               Zeros(c.Carteira, 2, "Carteira") + (c.Modalidade.trimmed() == QLatin1String("4") ? QLatin1Char('4') : QLatin1Char('3'));
    default:
        return CampoLivre(c, nossoNumero);
    }
}

QString NossoNumeroImpresso(const TContaBoleto& c, const QString& nossoNumero) {
    switch (c.Banco) {
    case 1:
        return Zeros(c.Convenio, 7, "Convênio") + Zeros(nossoNumero, 10, "Nosso número");
    case 237: {
        const QString cart = Zeros(c.Carteira, 2, "Carteira"), nn = Zeros(nossoNumero, 11, "Nosso número");
        return cart + QLatin1Char('/') + nn + QLatin1Char('-') + DvBradesco(cart, nn);
    }
    case 341: {
        const QString ag = Zeros(c.Agencia, 4, "Agência"), conta = Zeros(c.Conta, 5, "Conta");
        const QString cart = Zeros(c.Carteira, 3, "Carteira"), nn = Zeros(nossoNumero, 8, "Nosso número");
        return cart + QLatin1Char('/') + nn + QLatin1Char('-') + QString::number(Modulo10(ag + conta + cart + nn));
    }
    default:
        return nossoNumero.trimmed();
    }
}

}  // namespace boleto
