#include "fiscal/transport/EscritaCTe.h"

#include "fiscal/rules/RegrasFiscais.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/XmlNFe.h"

namespace EscritaCTe {

QString Digitos(const QString& s) {
    QString r;
    for (QChar ch : s)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) r += ch;
    return r;
}

QString Limpo(const QString& s) { return s.simplified(); }

QString Dec(const Decimal& d, int casas) { return FormatarDecimal(ArredondarPar(d, casas), casas, casas); }

QString Texto(const TConsulta& q, const char* campo) {
    const QString c = QString::fromLatin1(campo);
    return q.Campo(c).EhNulo() ? QString() : q.Campo(c).ComoTexto().trimmed();
}

int Inteiro(const TConsulta& q, const char* campo) {
    bool ok = false;
    const int v = Texto(q, campo).toInt(&ok);
    return ok ? v : 0;
}

Decimal Valor(const TConsulta& q, const char* campo) {
    const QString c = QString::fromLatin1(campo);
    return q.Campo(c).EhNulo() ? Decimal() : q.Campo(c).ComoDecimal();
}

void IniciarChave(TCTeMontado& r, const TOpcoesCTe& o, const QDateTime& agora, const QString& cUF, const QString& cnpj,
                  const QString& modelo, int serie, int numero, int tpEmis) {
    r.DhEmissao = o.DhEmissao.isValid() ? o.DhEmissao : agora;
    r.DhEmissao = r.DhEmissao.addMSecs(-r.DhEmissao.time().msec());
    r.CodigoNumerico = o.CodigoNumerico >= 1 ? QStringLiteral("%1").arg(o.CodigoNumerico, 8, 10, QLatin1Char('0'))
                                             : ChaveAcesso::CodigoNumerico(numero);
    r.Chave = ChaveAcesso::Montar(cUF, r.DhEmissao.date(), cnpj, modelo, serie, numero, QString::number(tpEmis), r.CodigoNumerico);
}

TResponsavelTecnico LerResponsavelTecnico(TConexao& c) {
    TResponsavelTecnico t;
    TConsulta r(c, QStringLiteral("select first 1 CNPJ, NOME, EMAIL, TELEFONE from RESPONSAVEL_TECNICO order by CODIGO"));
    r.Abrir();
    if (r.Vazia()) return t;
    t.Tem = true;
    t.CNPJ = Digitos(Texto(r, "CNPJ"));
    t.Nome = Texto(r, "NOME");
    t.Email = Texto(r, "EMAIL");
    t.Fone = Digitos(Texto(r, "TELEFONE"));
    return t;
}

void EscreverRespTec(TEscritor& e, const TResponsavelTecnico& t, const TConfiguracaoCTe& c, const QString& chave) {
    if (!t.Tem) return;
    e.Abrir("infRespTec");
    e.Campo("CNPJ", t.CNPJ);
    e.Campo("xContato", Limpo(t.Nome));
    e.Campo("email", t.Email.trimmed());
    e.Campo("fone", t.Fone);
    if (c.IdCSRT > 0 && !c.CSRT.isEmpty()) {
        e.Campo("idCSRT", QStringLiteral("%1").arg(c.IdCSRT, 3, 10, QLatin1Char('0')));
        e.Campo("hashCSRT",
                QString::fromLatin1(QCryptographicHash::hash((c.CSRT + chave).toUtf8(), QCryptographicHash::Sha1).toBase64()));
    }
    e.Fechar();
}

}  // namespace EscritaCTe
