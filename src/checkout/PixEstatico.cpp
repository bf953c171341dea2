/*
 * Builds the text of a static PIX code from the receiver's data and parses such a text back into
 * fields. Both directions rest on the same layout, in which each field is an id, a length and a
 * value, and some values are themselves runs of fields. Campo writes that layout and LerCampos
 * reads it, while CRC16BRCode both closes a built code and checks a read one. Only LerRecebedorPix
 * touches the database; the rest works on its arguments alone.
 */
#include "checkout/PixEstatico.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

#include <QMap>

namespace {
// One TLV field: two-digit id, two-digit length, value.
QString Campo(const char* id, const QString& valor) {
    // "59" with "LOJA" gives "5904LOJA". The width of 2 is a minimum, so a value over 99
    // characters would print a three-digit length and shift all that follows; callers have to keep
    // values within 99.
    return QLatin1String(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

// The code's texts are plain ASCII: accents go, anything else outside the
// printable range is dropped.
QString SemAcentos(const QString& texto, int maximo) {
    QString r;
    // Decomposition splits "ã" into a plain "a" and a combining mark; the range test drops the
    // mark and keeps the letter, so "São João" becomes "Sao Joao".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) r += c;
    return r.simplified().left(maximo);
}

QString SoLetrasEDigitos(const QString& texto, int maximo) {
    QString r;
    // isLetterOrNumber also accepts accented letters, hence the separate ASCII test. "VENDA-12/3"
    // becomes "VENDA123".
    for (const QChar c : texto)
        if (c.unicode() < 0x80 && c.isLetterOrNumber()) r += c;
    return r.left(maximo);
}

// Reads a run of TLV fields; false when a length runs past the end.
bool LerCampos(const QString& texto, QMap<QString, QString>& campos) {
    int i = 0;
    while (i < texto.size()) {
        if (i + 4 > texto.size()) return false;
        bool ok = false;
        const int n = texto.mid(i + 2, 2).toInt(&ok);
        if (!ok || i + 4 + n > texto.size()) return false;
        // A repeated id replaces the earlier value, so the last one wins.
        campos.insert(texto.mid(i, 2), texto.mid(i + 4, n));
        // Four header characters plus the value: "5904LOJA" moves i from 0 to 8.
        i += 4 + n;
    }
    return true;
}
}  // namespace

TRecebedorPix LerRecebedorPix(TDados& d) {
    TRecebedorPix r;
    TConsulta q(d.Conexao, QStringLiteral("SELECT RAZAO, CHAVE_PIX, CIDADE, CEP, CNPJ FROM EMPRESA WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    if (q.Vazia()) return r;
    r.Nome = q.Campo(0).ComoTexto().trimmed();
    r.Chave = q.Campo(1).ComoTexto().trimmed();
    r.Cidade = q.Campo(2).ComoTexto().trimmed();
    r.Cep = q.Campo(3).ComoTexto().trimmed();
    r.Cnpj = q.Campo(4).ComoTexto().trimmed();
    return r;
}

QString CRC16BRCode(const QByteArray& dados) {
    quint16 crc = 0xFFFF;
    for (const char b : dados) {
        // The cast to quint8 comes first because a signed char above 0x7F would otherwise extend
        // its sign into the upper bits.
        crc ^= static_cast<quint16>(static_cast<quint8>(b)) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    // Padding matters: 0x1D3 must come out as "01D3", since LerBRCode takes exactly four
    // characters from the end.
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString MontarBRCodeEstatico(const TRecebedorPix& r, const Decimal& valor, const QString& txid, const QString& informacao) {
    const QString chave = r.Chave.trimmed();
    const QString gui = Campo("00", QStringLiteral("br.gov.bcb.pix")) + Campo("01", chave);
    // The merchant account field holds at most 99 characters: the text to the
    // payer takes what the key leaves.
    const int espaco = 99 - gui.size() - 4;
    // A 36-character key makes gui 18 + 40 = 58 long, which leaves 99 - 58 - 4 = 37 for the text;
    // the 4 is the header of field 02. The clamp to 0 is needed because QString::left returns the
    // whole string for a negative count.
    const QString info = SemAcentos(informacao, std::max(0, espaco));
    QString conta = gui + (info.isEmpty() || espaco <= 0 ? QString() : Campo("02", info));
    QString s = Campo("00", QStringLiteral("01")) + Campo("26", conta) + Campo("52", QStringLiteral("0000")) +
                Campo("53", QStringLiteral("986"));
    // Less than a cent is no amount: the payer types it.
    if (const Decimal centavos = valor.ComEscala(2); centavos > Decimal()) s += Campo("54", centavos.ParaTexto());
    s += Campo("58", QStringLiteral("BR")) + Campo("59", SemAcentos(r.Nome, 25).toUpper()) +
         Campo("60", SemAcentos(r.Cidade, 15).toUpper());
    QString cep;
    for (const QChar c : r.Cep)
        if (c.isDigit()) cep += c;
    // Any count of digits other than eight leaves the field out instead of writing a partial code;
    // "01310-100" passes as "01310100".
    if (cep.size() == 8) s += Campo("61", cep);
    const QString id = SoLetrasEDigitos(txid, 25);
    s += Campo("62", Campo("05", id.isEmpty() ? QStringLiteral("***") : id));
    // The checksum covers its own id and length, so these four characters are appended before the
    // CRC is computed.
    s += QStringLiteral("6304");
    return s + CRC16BRCode(s.toLatin1());
}

TBRCodeLido LerBRCode(const QString& codigo) {
    TBRCodeLido l;
    const QString t = codigo.trimmed();
    if (t.size() < 8 || t.mid(t.size() - 8, 4) != QLatin1String("6304")) return l;
    // Recomputed over all but the last four characters, matching how the code was built.
    // Upper-casing the tail lets a code with lower-case hex digits match.
    if (CRC16BRCode(t.left(t.size() - 4).toLatin1()) != t.right(4).toUpper()) return l;
    QMap<QString, QString> campos, conta, adicionais;
    // A missing field 26 yields an empty text, which parses as zero fields; the identifier test
    // below then rejects it. The result is filled in after the last check, so a rejected code
    // returns with its fields empty.
    if (!LerCampos(t, campos) || !LerCampos(campos.value(QStringLiteral("26")), conta) ||
        !LerCampos(campos.value(QStringLiteral("62")), adicionais))
        return l;
    if (conta.value(QStringLiteral("00")).compare(QLatin1String("br.gov.bcb.pix"), Qt::CaseInsensitive) != 0) return l;
    l.Chave = conta.value(QStringLiteral("01"));
    l.Informacao = conta.value(QStringLiteral("02"));
    l.Valor = campos.value(QStringLiteral("54"));
    l.Nome = campos.value(QStringLiteral("59"));
    l.Cidade = campos.value(QStringLiteral("60"));
    l.Cep = campos.value(QStringLiteral("61"));
    l.TxId = adicionais.value(QStringLiteral("05"));
    l.Valido = true;
    return l;
}
