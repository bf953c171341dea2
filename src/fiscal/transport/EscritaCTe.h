#pragma once
// The plumbing the road CT-e and the CT-e OS documents share: reading the
// rows' fields as the layout takes them, the XML writer, the access key that
// starts both, and the technical manager's group (infRespTec).
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/DocumentoCTe.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QXmlStreamWriter>


namespace EscritaCTe {

QString Digitos(const QString& s);
// Text as the layout takes it: one blank between words, no blanks at the ends.
QString Limpo(const QString& s);
QString Dec(const Decimal& d, int casas);
// A row's field, trimmed; null is empty, zero or a zero decimal.
QString Texto(const TConsulta& q, const char* campo);
int Inteiro(const TConsulta& q, const char* campo);
Decimal Valor(const TConsulta& q, const char* campo);

class TEscritor {
public:
    explicit TEscritor(QByteArray& destino) : w(&destino) {}
    void Abrir(const char* nome) { w.writeStartElement(QString::fromLatin1(nome)); }
    void Fechar() { w.writeEndElement(); }
    void Campo(const char* nome, const QString& valor) { w.writeTextElement(QString::fromLatin1(nome), valor); }
    // Written only with at least `minimo` characters.
    void Opcional(const char* nome, const QString& valor, int minimo = 1) {
        if (valor.size() >= minimo) Campo(nome, valor);
    }
    void Atributo(const char* nome, const QString& valor) { w.writeAttribute(QString::fromLatin1(nome), valor); }
    QXmlStreamWriter w;
};

// The emission time (whole seconds), the numeric code and the access key of
// document `modelo` ("57" or "67"), into `r`.
void IniciarChave(TCTeMontado& r, const TOpcoesCTe& o, const QDateTime& agora, const QString& cUF, const QString& cnpj,
                  const QString& modelo, int serie, int numero, int tpEmis);

struct TResponsavelTecnico {
    bool Tem = false;
    QString CNPJ, Nome, Email, Fone;
};
// The first technical manager, for a company that declares one.
TResponsavelTecnico LerResponsavelTecnico(TConexao& c);

// Both documents carry the manager in the same fields.
template <class Dados>
void GuardarResponsavelTecnico(const TResponsavelTecnico& t, Dados& d) {
    d.TemRespTec = t.Tem;
    d.RespCNPJ = t.CNPJ;
    d.RespNome = t.Nome;
    d.RespEmail = t.Email;
    d.RespFone = t.Fone;
}

void EscreverRespTec(TEscritor& e, const TResponsavelTecnico& t, const TConfiguracaoCTe& c, const QString& chave);

template <class Dados>
void EscreverRespTec(TEscritor& e, const Dados& d, const TConfiguracaoCTe& c, const QString& chave) {
    EscreverRespTec(e, TResponsavelTecnico{d.TemRespTec, d.RespCNPJ, d.RespNome, d.RespEmail, d.RespFone}, c, chave);
}

// The issuing company (EMPRESA) into the fields both documents carry, its
// technical manager with it; `documento` ("CT-e", "CT-e OS") names it in the
// refusal of a company that is not there. The postal code is kept as typed.
template <class Dados>
void LerEmitente(TConexao& c, Dados& d, const QString& documento) {
    TConsulta q(c, QStringLiteral("select * from EMPRESA where CODIGO = :C"));
    q.Param("C").ComoInteiro(d.Empresa);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("A empresa %1 do %2 não está cadastrada.").arg(d.Empresa).arg(documento));
    d.EmitCUF = Texto(q, "ID_UF");
    d.EmitCNPJ = Digitos(Texto(q, "CNPJ"));
    d.EmitIE = Digitos(Texto(q, "IE"));
    d.Razao = Texto(q, "RAZAO");
    d.Fantasia = Texto(q, "FANTASIA");
    d.EmitEndereco = Texto(q, "ENDERECO");
    d.EmitNumero = Texto(q, "NUMERO");
    if constexpr (requires { d.EmitComplemento; }) d.EmitComplemento = Texto(q, "COMPLEMENTO");
    d.EmitBairro = Texto(q, "BAIRRO");
    d.EmitCidade = Texto(q, "CIDADE");
    d.EmitCEP = Texto(q, "CEP");
    d.EmitUF = Texto(q, "UF").toUpper();
    d.EmitFone = Digitos(Texto(q, "FONE"));
    d.EmitCodCidade = Inteiro(q, "ID_CIDADE");
    d.CRT = Inteiro(q, "CRT");
    if (d.EmitCUF.isEmpty()) d.EmitCUF = EnderecosSefaz::CodigoUF(d.EmitUF);
    if (Texto(q, "RESPONSAVEL_TECNICO").toUpper() == QLatin1String("S")) GuardarResponsavelTecnico(LerResponsavelTecnico(c), d);
}

}  // namespace EscritaCTe
