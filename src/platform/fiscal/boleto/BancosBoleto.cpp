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
