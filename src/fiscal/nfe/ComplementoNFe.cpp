/*
 * Moves the carrier, freight, volume and free-text columns of one NFE_MASTER row between the
 * database and a plain struct, and keeps the key of the note it refers to in NFE_REFERENCIA. A
 * save checks the whole struct first and opens the write unit afterwards, so a refused value
 * reaches no SQL. Blank texts are stored as null and read back as empty strings. Carrier data is
 * copied into the struct in memory, and reaches the note when the struct is saved.
 */
#include "fiscal/nfe/ComplementoNFe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "core/data/Dados.h"
#include "platform/db/UnidadeDeEscrita.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <algorithm>

namespace {
// Null and blank columns both come out as an empty string, so callers need a single isEmpty test.
// Trimming also drops the padding of fixed-width columns.
QString Texto(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoTexto().trimmed(); }

// A value of nothing but spaces is written as null, the counterpart of Texto, which turns null
// back into an empty string.
void ParamTexto(TConsulta& q, const char* nome, const QString& v) {
    v.trimmed().isEmpty() ? q.Param(QLatin1String(nome)).Nulo() : q.Param(QLatin1String(nome)).ComoTexto(v.trimmed());
}

// Measures the trimmed text because ParamTexto stores it trimmed: a plate typed as "ABC1234 "
// counts 7 characters and passes.
void ConferirTamanho(const QString& valor, int maximo, const QString& campo) {
    if (valor.trimmed().size() > maximo)
        throw Excecao(QStringLiteral("%1 aceita no máximo %2 caracteres.").arg(campo).arg(maximo));
}

// Both ends are accepted, so a weight of zero passes and stands for a note that states none.
void ConferirPeso(const Decimal& v, const QString& campo) {
    if (v < Decimal() || v > Decimal(999999999, 0))
        throw Excecao(QStringLiteral("%1 deve ser um peso entre 0 e 999.999.999 kg.").arg(campo));
}

// Throws at the first value that fails, so the user sees one refusal at a time, in the order of
// these lines. The limits must follow the column sizes of NFE_MASTER.
void Conferir(const TComplementoNFe& c) {
    ConferirTamanho(c.PLACA, 7, QStringLiteral("A placa"));
    ConferirTamanho(c.UFPLACA, 2, QStringLiteral("A UF da placa"));
    ConferirTamanho(c.RNTC, 8, QStringLiteral("O RNTC"));
    ConferirTamanho(c.ESPECIE, 40, QStringLiteral("A espécie"));
    ConferirTamanho(c.MARCA, 40, QStringLiteral("A marca"));
    ConferirTamanho(c.MOTIVO_CONTIGENCIA, 100, QStringLiteral("O motivo da contingência"));
    // The document holds 2000 characters for the tax office and 5000 for the
    // complementary text, which also carries the IBPT line and the plate.
    ConferirTamanho(c.OBSFISCO, 2000, QStringLiteral("O texto para o fisco"));
    // Stops 100 characters short of the 5000, which leaves room for the text that is added to it
    // later.
    ConferirTamanho(c.OBSCONTRIBUINTE, 4900, QStringLiteral("O texto das informações complementares"));
    if (c.QVOL < 0 || c.QVOL > 999999) throw Excecao(QStringLiteral("A quantidade de volumes deve ficar entre 0 e 999999."));
    ConferirPeso(c.PESOL, QStringLiteral("O peso líquido"));
    ConferirPeso(c.PESOB, QStringLiteral("O peso bruto"));
    // A blank freight code is accepted as not chosen. Any other must equal a listed code: "1"
    // passes, while "4", which the list skips, is refused.
    bool conhecido = c.TIPO_FRETE.trimmed().isEmpty();
    for (const TOpcaoFrete& o : OpcoesDeFrete()) conhecido = conhecido || o.codigo == c.TIPO_FRETE.trimmed();
    if (!conhecido) throw Excecao(QStringLiteral("Frete por conta de: escolha uma das opções da lista."));
}

// Drops white space and nothing else: "3524 0112" becomes "35240112", while letters and
// punctuation stay in the result, so that the key check refuses them instead of a key being made
// up from what is left.
QString SoDigitos(const QString& t) {
    QString r;
    for (const QChar ch : t)
        if (!ch.isSpace()) r += ch;
    return r;
}
} // namespace

// Built once, on the first call, and kept until the program ends, so callers may hold the
// reference. Conferir accepts just these codes, so a code added here becomes valid for saving too.
const std::vector<TOpcaoFrete>& OpcoesDeFrete() {
    static const std::vector<TOpcaoFrete> opcoes{{"0", "EMITENTE"},
                                                 {"1", QString::fromUtf8("DESTINATÁRIO")},
                                                 {"2", "TERCEIRO"},
                                                 {"3", "REMETENTE"},
                                                 {"5", "SEM FRETE"}};
    return opcoes;
}

// A note that isn't found gives the struct's defaults, the same result as a note with none of
// these columns filled in; the caller can't tell the two apart from here.
TComplementoNFe LerComplementoNFe(TConexao& c, int nota) {
    TConsulta q(c, QStringLiteral("select ID_TRANSPORTADOR, PLACA, UFPLACA, RNTC, TIPO_FRETE, ESPECIE, MARCA, QVOL, PESOL, "
                                  "PESOB, OBSFISCO, OBSCONTRIBUINTE, MOTIVO_CONTIGENCIA from NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    TComplementoNFe r;
    if (q.Vazia()) return r;
    r.ID_TRANSPORTADOR = q.Campo("ID_TRANSPORTADOR").ComoInteiro();
    r.PLACA = Texto(q.Campo("PLACA"));
    r.UFPLACA = Texto(q.Campo("UFPLACA"));
    r.RNTC = Texto(q.Campo("RNTC"));
    r.TIPO_FRETE = Texto(q.Campo("TIPO_FRETE"));
    r.ESPECIE = Texto(q.Campo("ESPECIE"));
    r.MARCA = Texto(q.Campo("MARCA"));
    r.QVOL = q.Campo("QVOL").ComoInteiro();
    r.PESOL = q.Campo("PESOL").ComoDecimal();
    r.PESOB = q.Campo("PESOB").ComoDecimal();
    r.OBSFISCO = Texto(q.Campo("OBSFISCO"));
    r.OBSCONTRIBUINTE = Texto(q.Campo("OBSCONTRIBUINTE"));
    r.MOTIVO_CONTIGENCIA = Texto(q.Campo("MOTIVO_CONTIGENCIA"));
    return r;
}

// Conferir comes before the write unit so that its exception leaves the row untouched. Confirmar
// is reached only once the update has returned without an error. An update that matches no row
// passes without notice.
void GravarComplementoNFe(TDados& d, int nota, const TComplementoNFe& c) {
    Conferir(c);
    TUnidadeDeEscrita unidade(d.Transacao);
    TConsulta q(d.Conexao, QStringLiteral("update NFE_MASTER set ID_TRANSPORTADOR = :T, PLACA = :PLACA, UFPLACA = :UFPLACA, "
                                          "RNTC = :RNTC, TIPO_FRETE = :FRETE, ESPECIE = :ESPECIE, MARCA = :MARCA, QVOL = :QVOL, "
                                          "PESOL = :PESOL, PESOB = :PESOB, OBSFISCO = :OBSFISCO, OBSCONTRIBUINTE = :OBSCONT, "
                                          "MOTIVO_CONTIGENCIA = :MOTIVO where CODIGO = :C"));
    // Zero means no carrier in the struct and is stored as null, so the column doesn't hold a code
    // that no carrier has.
    c.ID_TRANSPORTADOR > 0 ? q.Param("T").ComoInteiro(c.ID_TRANSPORTADOR) : q.Param("T").Nulo();
    ParamTexto(q, "PLACA", c.PLACA.toUpper());
    ParamTexto(q, "UFPLACA", c.UFPLACA.toUpper());
    ParamTexto(q, "RNTC", c.RNTC);
    ParamTexto(q, "FRETE", c.TIPO_FRETE);
    ParamTexto(q, "ESPECIE", c.ESPECIE);
    ParamTexto(q, "MARCA", c.MARCA);
    q.Param("QVOL").ComoInteiro(c.QVOL);
    // Three decimals of a kilogram, so weights are kept to the gram.
    q.Param("PESOL").ComoDecimal(c.PESOL.ComEscala(3));
    q.Param("PESOB").ComoDecimal(c.PESOB.ComEscala(3));
    ParamTexto(q, "OBSFISCO", c.OBSFISCO);
    ParamTexto(q, "OBSCONT", c.OBSCONTRIBUINTE);
    ParamTexto(q, "MOTIVO", c.MOTIVO_CONTIGENCIA);
    q.Param("C").ComoInteiro(nota);
    q.Executar();
    unidade.Confirmar();
}

// Fields are read by position below, so the order of the selected columns must match the order of
// the members of TTransportadoraNFe.
std::vector<TTransportadoraNFe> TransportadorasAtivasNFe(TConexao& c) {
    TConsulta q(c, QStringLiteral("select CODIGO, NOME, PLACA, UFPLACA, RNTC from TRANSPORTADORA where ATIVO = 'S' order by NOME"));
    q.Abrir();
    std::vector<TTransportadoraNFe> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), Texto(q.Campo(1)), Texto(q.Campo(2)), Texto(q.Campo(3)), Texto(q.Campo(4))});
    return r;
}

// Unlike the list, this doesn't filter on ATIVO, so a carrier that was since deactivated is still
// found by its code.
TTransportadoraNFe TransportadoraNFe(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select CODIGO, NOME, PLACA, UFPLACA, RNTC from TRANSPORTADORA where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return {};
    return {q.Campo(0).ComoInteiro(), Texto(q.Campo(1)), Texto(q.Campo(2)), Texto(q.Campo(3)), Texto(q.Campo(4))};
}

// Replaces the vehicle data already in the struct, also with blanks when the carrier has none. The
// cuts match the limits in Conferir, so a longer value in the carrier's register doesn't block
// saving the note.
void CopiarVeiculo(TComplementoNFe& c, const TTransportadoraNFe& t) {
    c.ID_TRANSPORTADOR = t.CODIGO;
    c.PLACA = t.PLACA.left(7);
    c.UFPLACA = t.UFPLACA.left(2);
    // The carrier's register holds a longer RNTC than the note's column.
    c.RNTC = t.RNTC.left(8);
}

// The lowest CODIGO counts as the first reference. GravarReferenciaDaNota picks its row with the
// same order, so the key shown is the key that gets changed.
QString ReferenciaDaNota(TConexao& c, int nota) {
    TConsulta q(c, QStringLiteral("select first 1 REFERENCIA from NFE_REFERENCIA where FK_NFE = :N order by CODIGO"));
    q.Param("N").ComoInteiro(nota);
    q.Abrir();
    return q.Vazia() ? QString() : Texto(q.Campo(0));
}

// The typed key and the existing row decide the outcome: no key deletes the row if there is one, a
// key updates it, and a key without a row inserts one.
void GravarReferenciaDaNota(TDados& d, int nota, const QString& digitada) {
    const QString chave = SoDigitos(digitada);
    // The empty key skips the check because it is the request to remove the reference.
    if (!chave.isEmpty() && !ChaveAcesso::Conferida(chave))
        throw Excecao(QStringLiteral("A chave de acesso da nota referenciada tem 44 dígitos, sem letras, e o último confere com "
                                     "os outros 43: confira a chave digitada."));
    TUnidadeDeEscrita unidade(d.Transacao);
    TConsulta atual(d.Conexao, QStringLiteral("select first 1 CODIGO from NFE_REFERENCIA where FK_NFE = :N order by CODIGO"));
    atual.Param("N").ComoInteiro(nota);
    atual.Abrir();
    // Zero stands for no row, which relies on the codes in the table being positive.
    const int codigo = atual.Vazia() ? 0 : atual.Campo(0).ComoInteiro();
    if (chave.isEmpty()) {
        // Removes the first row alone. With rows 10 and 12 on the note, row 10 goes and
        // ReferenciaDaNota then returns the key of row 12.
        if (codigo > 0) {
            TConsulta q(d.Conexao, QStringLiteral("delete from NFE_REFERENCIA where CODIGO = :C"));
            q.Param("C").ComoInteiro(codigo);
            q.Executar();
        }
    } else if (codigo > 0) {
        TConsulta q(d.Conexao, QStringLiteral("update NFE_REFERENCIA set REFERENCIA = :R where CODIGO = :C"));
        q.Param("R").ComoTexto(chave);
        q.Param("C").ComoInteiro(codigo);
        q.Executar();
    } else {
        TConsulta q(d.Conexao, QStringLiteral("insert into NFE_REFERENCIA (CODIGO, FK_NFE, REFERENCIA) values (:C, :N, :R)"));
        q.Param("C").ComoInteiro(d.CodigoNFe(QStringLiteral("NFE_REFERENCIA")));
        q.Param("N").ComoInteiro(nota);
        q.Param("R").ComoTexto(chave);
        q.Executar();
    }
    unidade.Confirmar();
}

bool FaltaReferencia(TConexao& c, int nota, const QString& finalidade) {
    const QString f = finalidade.trimmed();
    // A blank finality counts as NORMAL, like "0". The table is queried last, and just for the
    // other values: "1" without a stored key gives true.
    return !f.isEmpty() && f != QLatin1String("0") && ReferenciaDaNota(c, nota).isEmpty();
}
