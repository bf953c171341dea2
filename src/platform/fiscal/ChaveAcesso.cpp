/*
 * Builds and checks access keys around one check-digit routine. Preencher takes the parts from the
 * note, has Montar join them and append the digit, and writes the results back into the note.
 * Conferida guards NomeDeArquivo, while Valida also admits letters in the issuer part.
 */
#include "platform/fiscal/ChaveAcesso.h"

#include "platform/base/Excecao.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace ChaveAcesso {

int Digito(const QString& chave43) {
    int soma = 0, peso = 2;
    for (int i = chave43.size() - 1; i >= 0; --i) {
        soma += (chave43[i].unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0; a
    // remainder of 3 gives 8.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool Valida(const QString& chave) {
    static const QRegularExpression forma(QStringLiteral("^[0-9]{6}[0-9A-Z]{12}[0-9]{26}$"));
    if (!forma.match(chave).hasMatch()) return false;
    return Digito(chave.left(43)) == chave[43].digitValue();
}

bool Conferida(const QString& chave) {
    if (chave.size() != 44) return false;
    for (const QChar c : chave)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return Digito(chave.left(43)) == chave[43].unicode() - '0';
}

QString NomeDeArquivo(const QString& chave, const QString& sufixo) {
    if (!Conferida(chave))
        throw Excecao(QString::fromUtf8("A chave de acesso \"%1\" não é de 44 dígitos com o dígito verificador certo: nenhum "
                                        "arquivo é gravado com esse nome.")
                          .arg(chave.left(60)));
    return chave + sufixo;
}

QString Montar(const QString& cUF, const QDate& emissao, const QString& documentoEmitente,
               const QString& modelo, int serie, int numero, const QString& tpEmis,
               const QString& codigoNumerico) {
    // rightJustified pads but does not cut, so each part must already fit its width: serie 1
    // becomes "001" and numero 123 becomes "000000123".
    const QString chave43 = cUF.rightJustified(2, '0') + emissao.toString(QStringLiteral("yyMM")) +
                            documentoEmitente.rightJustified(14, '0') + modelo.rightJustified(2, '0') +
                            QString::number(serie).rightJustified(3, '0') +
                            QString::number(numero).rightJustified(9, '0') + tpEmis.left(1) +
                            codigoNumerico.rightJustified(8, '0');
    return chave43 + QString::number(Digito(chave43));
}

QString CodigoNumerico(int numero) {
    for (;;) {
        // The upper bound is exclusive, so draws run from 1 to 99999998, and one equal to numero
        // is drawn again.
        const quint32 c = QRandomGenerator::global()->bounded(1u, 99999999u);
        if (static_cast<int>(c) != numero) return QString::number(c).rightJustified(8, '0');
    }
}

QString Preencher(TNFe& nfe) {
    TIde& ide = nfe.infNFe.ide;
    const int numero = ide.nNF.toInt();
    // An existing cNF is kept, so filling the same note again yields the same key. It must be set
    // before Montar, which includes it in the digit.
    if (ide.cNF.isEmpty()) ide.cNF = CodigoNumerico(numero);
    const QString doc = nfe.infNFe.emitente.CNPJ.isEmpty() ? nfe.infNFe.emitente.CPF : nfe.infNFe.emitente.CNPJ;
    const QString chave = Montar(ide.cUF, ide.dhEmi.date(), doc, ide.mod, ide.serie.toInt(), numero,
                                 ide.tpEmis, ide.cNF);
    ide.cDV = chave.right(1);
    nfe.infNFe.Id = QStringLiteral("NFe") + chave;
    return chave;
}
}  // namespace ChaveAcesso
