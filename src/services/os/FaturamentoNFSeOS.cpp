// The services of a service order billed as NFS-e: the lines without a live
// note, grouped by their LC116 code (one note per code), each group written
// as an RPS record and sent at once. A refused note leaves its lines free
// for the next billing, which takes its record and RPS over.
#include "services/OSController.h"

#include "core/data/Buscas.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "services/nfse/DmNFSe.h"
#include "services/nfse/FaturamentoNFSe.h"
#include "services/nfse/RegrasNFSe.h"
#include "services/os/BancoOS.h"

#include <QLocale>
#include <QStringList>

using namespace BancoOS;
using namespace RegrasNFSe;

namespace {
const QString kArea = QStringLiteral("NFSe");
const QString kCRLF = QStringLiteral("\r\n");
// Supported CSTs. FaturarServicosOS looks up the first three characters of a group's cClassTrib
// here, and a code outside the list becomes a pending item that stops the billing. The list is
// consulted only when the IBS/CBS group is required.
const QStringList kCSTsConhecidos = {QStringLiteral("000"), QStringLiteral("010"), QStringLiteral("011"), QStringLiteral("200"),
                                     QStringLiteral("220"), QStringLiteral("221"), QStringLiteral("222"), QStringLiteral("400"),
                                     QStringLiteral("410"), QStringLiteral("510"), QStringLiteral("515"), QStringLiteral("550"),
                                     QStringLiteral("620"), QStringLiteral("800"), QStringLiteral("810"), QStringLiteral("811"),
                                     QStringLiteral("820"), QStringLiteral("830")};

// One OS_DETALHE row after LinhasFaturaveis has resolved the fallbacks to the product. Its price
// and total are still those of the order, before the factor GravarRegistros applies.
struct TLinhaOS {
    int codigo = 0, produto = 0, unidade = 0;
    Decimal qtd, preco, total, aliquota;
    QString descricao, lc116, cnae, retido, codTribMun, cClassTrib, nbs;
};

// Keeps the rows as read beside the group that will be sent. GravarRegistros fills g.linhas from
// `linhas`, so until then only `linhas` tells what the group holds.
struct TGrupoLido {
    TGrupoNFSe g;
    QList<TLinhaOS> linhas;
};

// The lists shown to the user break lines with CRLF; the log wants the same text in one line.
QString EmUmaLinha(const QString& t) { return QString(t).replace(kCRLF, QStringLiteral(" ")); }

QString FormatoQtd(const Decimal& v) {
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString s = br.toString(v.Arredondado(2).ParaDouble(), 'f', 2);
    if (s.endsWith(QLatin1String(",00"))) s.chop(3);
    else if (s.endsWith(QLatin1Char('0')) && s.contains(QLatin1Char(','))) s.chop(1);
    return s;
}
// Always two decimals, with Brazilian separators and no currency sign: 1234.5 gives "1.234,50".
QString FormatoMoeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2); }

// Service rows (TIPO 'S') with a positive quantity that are on no note in situation '1' or '2'.
// What the order's line carries wins over the product's register, and an ISS rate of 0 on the line
// counts as not filled. The left join keeps lines without a product. The order by CODIGO matters:
// it decides the order of the groups and which line's CNAE, NBS and municipal code a group takes
// first.
QList<TLinhaOS> LinhasFaturaveis(TDados& d, int aOS) {
    TConsulta q = Ler(
        d,
        QStringLiteral(
            "select D.CODIGO, D.QTD, D.PRECO, coalesce(D.TOTAL, D.QTD * D.PRECO) TOTAL_ITEM, D.DISCRIMINACAO, "
            "coalesce(nullif(trim(D.COD_SERVICO_LC116), ''), nullif(trim(P.COD_SERVICO_LC116), '')) LC116, "
            "coalesce(nullif(trim(D.CNAE), ''), nullif(trim(P.CNAE_SERVICO), '')) CNAE, coalesce(nullif(D.ALIQ_ISS, 0), "
            "P.ALIQ_ISS, 0) ALIQ_ISS, coalesce(D.ISS_RETIDO, 'N') ISS_RETIDO, coalesce(nullif(trim(D.COD_TRIB_MUN), ''), "
            "nullif(trim(P.COD_TRIB_MUN), ''), '') COD_TRIB_MUN, coalesce(P.NFSE_UNIDADE_CODIGO, 0) UNID_NFSE, D.FK_PRODUTO, "
            "coalesce(nullif(trim(D.CCLASSTRIB), ''), '') CCT_ITEM, coalesce(nullif(trim(D.COD_NBS), ''), "
            "nullif(trim(P.NCM_NBS), ''), '') NBS_ITEM from OS_DETALHE D left join PRODUTO P on P.CODIGO = D.FK_PRODUTO "
            "where D.FK_OS_MASTER = :OS and D.TIPO = 'S' and D.QTD > 0 and not exists (select 1 from NFSE_DETALHE ND join "
            "NFSE_MASTER NM on NM.CODIGO = ND.FK_NFSE where ND.FK_OS_DETALHE = D.CODIGO and NM.SITUACAO in ('1', '2')) "
            "order by D.CODIGO"),
        {{"OS", aOS}});
    QList<TLinhaOS> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaOS l;
        l.codigo = q.Campo("CODIGO").ComoInteiro();
        l.qtd = q.Campo("QTD").ComoDecimal();
        l.preco = q.Campo("PRECO").ComoDecimal();
        l.total = q.Campo("TOTAL_ITEM").ComoDecimal();
        l.descricao = q.Campo("DISCRIMINACAO").ComoTexto().trimmed();
        l.lc116 = q.Campo("LC116").ComoTexto().trimmed();
        l.cnae = q.Campo("CNAE").ComoTexto().trimmed();
        l.aliquota = q.Campo("ALIQ_ISS").ComoDecimal();
        l.retido = q.Campo("ISS_RETIDO").ComoTexto().trimmed();
        l.codTribMun = q.Campo("COD_TRIB_MUN").ComoTexto().trimmed();
        l.unidade = q.Campo("UNID_NFSE").ComoInteiro();
        l.produto = q.Campo("FK_PRODUTO").ComoInteiro();
        l.cClassTrib = q.Campo("CCT_ITEM").ComoTexto().trimmed();
        // Normalised here because the lines of a group later have their NBS codes compared for
        // plain equality.
        l.nbs = SoAlfanumericoMaiusculo(q.Campo("NBS_ITEM").ComoTexto());
        r << l;
    }
    return r;
}

// With no company row it returns a blank record and leaves `reforma` and `cIndOpEmpresa` as the
// caller set them, so the caller must initialise both.
TEmpresaNFSe LerEmpresa(TDados& d, bool& reforma, QString& cIndOpEmpresa) {
    TConsulta q = Ler(d,
                      QStringLiteral("select CODIGO, RAZAO, FANTASIA, CNPJ, IM, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, "
                                     "CEP, CRT, ALIQUOTA_SIMPLES, ALIQ_IBS, ALIQ_CBS, ATIVAR_REFORMA, NFSE_CIND_OP from EMPRESA "
                                     "where CODIGO = :E"),
                      {{"E", d.idEmpresa}});
    TEmpresaNFSe e;
    if (q.Vazia()) return e;
    e.codigo = q.Campo("CODIGO").ComoInteiro();
    // Only the first entry names std::pair: the element type of the list is deduced from it and
    // the braced ones convert to it. Each destination must therefore be a QString, which includes
    // the IBS and CBS rates, kept as text.
    for (auto [campo, destino] : {std::pair{"RAZAO", &e.razao}, {"FANTASIA", &e.fantasia}, {"CNPJ", &e.cnpj}, {"IM", &e.im},
                                  {"ENDERECO", &e.endereco}, {"NUMERO", &e.numero}, {"COMPLEMENTO", &e.complemento},
                                  {"BAIRRO", &e.bairro}, {"CIDADE", &e.cidade}, {"UF", &e.uf}, {"CEP", &e.cep}, {"CRT", &e.crt},
                                  {"ALIQ_IBS", &e.aliqIbs}, {"ALIQ_CBS", &e.aliqCbs}})
        *destino = q.Campo(QLatin1String(campo)).ComoTexto().trimmed();
    e.aliquotaSimples = q.Campo("ALIQUOTA_SIMPLES").ComoDecimal();
    // Three spellings turn the reform on: "1", "TRUE" and "S", in either case. Another value, or a
    // blank, leaves it off.
    const QString ativa = q.Campo("ATIVAR_REFORMA").ComoTexto().trimmed().toUpper();
    reforma = ativa == QLatin1String("1") || ativa == QLatin1String("TRUE") || ativa == QLatin1String("S");
    cIndOpEmpresa = SoAlfanumericoMaiusculo(q.Campo("NFSE_CIND_OP").ComoTexto());
    return e;
}

// The code is set even when the person is not found; the blank document then makes the billing
// refuse the customer. The texts come untrimmed, so whoever uses them trims.
TTomadorNFSe LerTomador(TDados& d, int cliente) {
    TConsulta q = Ler(d,
                      QStringLiteral("select CNPJ, RAZAO, ENDERECO, NUMERO, BAIRRO, MUNICIPIO, UF, CEP from PESSOA where CODIGO = :C"),
                      {{"C", cliente}});
    TTomadorNFSe t;
    t.codigo = cliente;
    if (q.Vazia()) return t;
    for (auto [campo, destino] : {std::pair{"CNPJ", &t.documento}, {"RAZAO", &t.nome}, {"ENDERECO", &t.endereco},
                                  {"NUMERO", &t.numero}, {"BAIRRO", &t.bairro}, {"MUNICIPIO", &t.municipio}, {"UF", &t.uf},
                                  {"CEP", &t.cep}})
        *destino = q.Campo(QLatin1String(campo)).ComoTexto();
    return t;
}

// Names the missing address fields for the user's message, or gives an empty text when none is
// missing. A blank number with the CEP "1234-567" gives "Número, CEP". City and state are not
// looked at here: the billing has a fallback for a city it cannot find.
QString FaltasDoEndereco(const TTomadorNFSe& t) {
    QStringList falta;
    if (t.endereco.trimmed().isEmpty()) falta << QStringLiteral("Endereço");
    if (t.numero.trimmed().isEmpty()) falta << QStringLiteral("Número");
    if (t.bairro.trimmed().isEmpty()) falta << QStringLiteral("Bairro");
    const QString cep = SoAlfanumericoMaiusculo(t.cep);
    if (cep.size() != 8 || !EhNumero(cep)) falta << QStringLiteral("CEP");
    return falta.join(QStringLiteral(", "));
}

// The refused attempt of the same lines whose record and RPS the group takes over.
bool TentativaRecusada(TDados& d, TDmNFSe& nfse, int aOS, int empresa, const QString& serie, const QList<TLinhaOS>& linhas,
                       int& codigo, int& rps) {
    // The codes go into the SQL text because one parameter cannot carry a list of varying length.
    // The list must not be empty, or "in ()" would be a syntax error; a group is only created
    // together with its first line.
    QStringList lista;
    for (const TLinhaOS& l : linhas) lista << QString::number(l.codigo);   // integers read from the database
    // One line in common with the refused note is enough for a match. The last condition leaves
    // out a record whose RPS number also belongs to another record of the same company and series,
    // since reusing that number would collide with it. When several match, the newest is taken.
    QString sql = QStringLiteral(
                      "select first 1 M.CODIGO, M.NUMERO_RPS from NFSE_MASTER M where M.FK_OS = :OS and M.FKEMPRESA = :E and "
                      "M.SERIE_RPS = :S and M.SITUACAO = '4' and exists (select 1 from NFSE_DETALHE D where D.FK_NFSE = M.CODIGO "
                      "and D.FK_OS_DETALHE in (%1)) and not exists (select 1 from NFSE_MASTER O where O.FKEMPRESA = M.FKEMPRESA "
                      "and O.SERIE_RPS = M.SERIE_RPS and O.NUMERO_RPS = M.NUMERO_RPS and O.CODIGO <> M.CODIGO)")
                      .arg(lista.join(QLatin1Char(',')));
    // With the national provider, two kinds of refused record are not taken over: those whose
    // reason starts with this prefix and those whose stored XML already holds an NFS identifier.
    // The group then gets a new number and the old record stays.
    if (nfse.ProvedorEhNacional())
        sql += QStringLiteral(" and coalesce(M.MOTIVO, '') not starting with 'E0014 (outra nota): ' and coalesce(M.XML, '') not "
                              "containing 'Id=\"NFS'");
    sql += QStringLiteral(" order by M.CODIGO desc");
    TConsulta q = Ler(d, sql, {{"OS", aOS}, {"E", empresa}, {"S", serie}});
    // A record without a positive RPS number has nothing to hand on, so it counts as no match. The
    // output arguments are written only when the result is true.
    if (q.Vazia() || q.Campo("NUMERO_RPS").ComoInteiro() <= 0) return false;
    codigo = q.Campo("CODIGO").ComoInteiro();
    rps = q.Campo("NUMERO_RPS").ComoInteiro();
    return true;
}

// Writes the group's records in one transaction, under the order row's lock
// and only while none of its lines is on a live note (another computer may
// have billed them since they were read).
void GravarRegistros(TDados& d, TGrupoLido& gl, const TTomadorNFSe& tomador, const Decimal& fator, int empresa) {
    TGrupoNFSe& g = gl.g;
    d.Transacao.Iniciar();
    try {
        // The lock comes before the count below and lasts until the transaction ends, so two
        // computers billing the same order pass through here one at a time. Counting first would
        // let both find the lines free.
        Ler(d, QStringLiteral("select CODIGO from OS_MASTER where CODIGO = :OS with lock"), {{"OS", g.os}});
        for (const TLinhaOS& l : gl.linhas)
            if (InteiroDe(Valor(d,
                                QStringLiteral("select count(*) from NFSE_DETALHE ND join NFSE_MASTER NM on NM.CODIGO = "
                                               "ND.FK_NFSE where ND.FK_OS_DETALHE = :L and NM.SITUACAO in ('1', '2')"),
                                {{"L", l.codigo}}, 0)) > 0)
                throw Excecao(QStringLiteral("o serviço \"%1\" já está em outra NFS-e desta O.S. (faturada em outro computador). "
                                             "Atualize a O.S.")
                                  .arg(l.descricao));
        // The taken-over record is deleted and inserted again below with the same code and RPS
        // number, rather than updated field by field.
        if (g.reusado) {
            Executar(d, QStringLiteral("delete from NFSE_DETALHE where FK_NFSE = :NFSE"), {{"NFSE", g.registro}});
            // The delete repeats the test for situation '4' and must hit exactly one row. If the
            // record changed since TentativaRecusada read it, the exception also undoes the
            // removal of its details just above.
            if (Executar(d, QStringLiteral("delete from NFSE_MASTER where CODIGO = :COD and SITUACAO = '4'"), {{"COD", g.registro}}) != 1)
                throw Excecao(QStringLiteral("a tentativa anterior (RPS %1) mudou de situação enquanto esta era montada. Atualize a "
                                             "O.S. e fature de novo.")
                                  .arg(g.rps));
        }
        // The amounts and the text of the group are built only here, from the raw lines, so they
        // start from nothing.
        g.total = Decimal(0, 2);
        g.aliquotaIss = Decimal();
        g.discriminacao.clear();
        g.linhas.clear();
        for (const TLinhaOS& l : gl.linhas) {
            TLinhaGrupoNFSe lg;
            lg.codigo = l.codigo;
            // Cut for the detail row only; the note's running text below takes the whole
            // description.
            lg.descricao = l.descricao.left(250);
            lg.qtd = l.qtd;
            // The order's discount reaches the note line by line: with a factor of 0.9, a line of
            // 50.00 goes out as 45.00. Each line is rounded before it is added, so the header's
            // total equals the sum of its details.
            lg.total = R2(l.total * fator);
            lg.preco = R2(l.preco * fator);
            lg.unidade = l.unidade;
            g.total += lg.total;
            // A note has a single ISS rate and a single withholding flag. The highest rate among
            // the lines applies to the whole group, so 3% and 5% give 5%, and one line marked "S"
            // marks the note as withheld.
            if (l.aliquota > g.aliquotaIss) g.aliquotaIss = l.aliquota;
            if (l.retido.toUpper() == QLatin1String("S")) g.issRetido = true;
            // The first line that has a value decides, for the CNAE and for the municipal code
            // alike.
            if (g.cnae.isEmpty()) g.cnae = l.cnae;
            if (g.codTribMun.isEmpty()) g.codTribMun = l.codTribMun;
            // Each service adds a piece like "Revisão - 2 x 45,00 = 90,00; ", with the price and
            // total after the discount factor, so that the text agrees with the amounts of the
            // note.
            g.discriminacao += l.descricao + QStringLiteral(" - ") + FormatoQtd(l.qtd) + QStringLiteral(" x ") + FormatoMoeda(lg.preco) +
                               QStringLiteral(" = ") + FormatoMoeda(lg.total) + QStringLiteral("; ");
            // The details go in before their header because the header's amounts are still being
            // added up in this loop. Both belong to the same transaction, so neither can remain
            // without the other.
            Executar(d,
                     QStringLiteral("insert into NFSE_DETALHE (CODIGO, FK_NFSE, FK_OS_DETALHE, DESCRICAO, QTD, PRECO, TOTAL) values "
                                    "(:COD, :NFSE, :ITEM, :DESCR, :QTD, :PRECO, :TOTAL)"),
                     {{"COD", d.Numerador(QStringLiteral("NFSE_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
                      {"NFSE", g.registro},
                      {"ITEM", l.codigo},
                      {"DESCR", lg.descricao},
                      {"QTD", Dec(lg.qtd)},
                      {"PRECO", Dec(lg.preco)},
                      {"TOTAL", Dec(lg.total)}});
            g.linhas << lg;
        }
        // The percentage becomes a fraction with 8 decimals before the product is rounded to
        // cents: 180.00 at 5% is 180.00 x 0.05 = 9.00.
        g.valorIss = R2(g.total * g.aliquotaIss.Dividido(Decimal(100, 0), 8));
        const QDateTime agora = Relogio::Agora();
        // Without the group, or without a class, the CST, cClassTrib and operation indicator are
        // stored as null. With it, the CST is the first three characters of the class: "000001"
        // gives "000".
        const bool comGrupo = g.exigeIBSCBS && !g.cClassTrib.isEmpty();
        // The record is born in situation '1', which LinhasFaturaveis and the count above treat as
        // live. Its lines are therefore taken from the commit on, before the note is sent.
        Executar(d,
                 QStringLiteral("insert into NFSE_MASTER (CODIGO, FK_OS, FK_CLIENTE, FKEMPRESA, FK_USUARIO, NUMERO_RPS, SERIE_RPS, "
                                "DATA_EMISSAO, HORA_EMISSAO, COMPETENCIA, COD_SERVICO_LC116, CNAE, COD_TRIB_MUN, DISCRIMINACAO, "
                                "VALOR_SERVICOS, ALIQ_ISS, VALOR_ISS, ISS_RETIDO, CST_IBSCBS, CCLASSTRIB, COD_NBS, CIND_OP, SITUACAO) "
                                "values (:COD, :OS, :CLI, :EMP, :USU, :NRPS, :SERIE, :DTE, :HRE, :COMP, :LC, :CNAE, :CTM, :DISCR, "
                                ":VS, :ALIQ, :VISS, :RET, :CSTR, :CCTR, :NBSR, :CIOP, '1')"),
                 {{"COD", g.registro},
                  {"OS", g.os},
                  {"CLI", tomador.codigo},
                  {"EMP", empresa},
                  {"USU", d.idUsuario},
                  {"NRPS", g.rps},
                  {"SERIE", g.serie},
                  {"DTE", agora.date()},
                  {"HRE", agora.time()},
                  {"COMP", agora.date()},
                  {"LC", g.lc116.left(10)},
                  {"CNAE", TextoOuNulo(g.cnae.left(10))},
                  {"CTM", TextoOuNulo(g.codTribMun.left(20))},
                  {"DISCR", g.discriminacao},
                  {"VS", Dec(g.total)},
                  {"ALIQ", Dec(g.aliquotaIss)},
                  {"VISS", Dec(g.valorIss)},
                  {"RET", g.issRetido ? QStringLiteral("S") : QStringLiteral("N")},
                  {"CSTR", comGrupo ? QVariant(g.cClassTrib.left(3)) : QVariant()},
                  {"CCTR", comGrupo ? QVariant(g.cClassTrib) : QVariant()},
                  {"NBSR", g.nbs.left(9)},
                  {"CIOP", comGrupo ? QVariant(g.cIndOp) : QVariant()}});
        d.Transacao.Commit();
    } catch (...) {
        // The undo comes before the exception goes on: FaturarServicosOS only turns it into a
        // message and does not touch the transaction.
        DesfazerNivel(d.Transacao);
        throw;
    }
    // Logged after the commit, so the log does not tell of a takeover that was rolled back.
    if (g.reusado)
        LogInfo(kArea, QStringLiteral("nova tentativa com o RPS da recusada"),
                QStringLiteral("OS %1 | RPS %2 | NFSE_MASTER %3").arg(g.os).arg(g.rps).arg(g.registro));
}

// Steps 1 of the billing: the order, its customer and the provider allow a note.
struct TPreparo {
    // cIndOpTipo is the operation indicator of the order's type, the first choice when the groups
    // get theirs.
    QString situacao, cIndOpTipo;
    int cliente = 0, empresa = 0;
    // Only the ratio between these two is used, as the discount factor of the lines.
    Decimal subtotal, total;
};
}  // namespace

// Checks first, writes last. The order, customer, company, lines and tax codes are examined for
// all groups, and each refusal returns its message before GravarRegistros has run for a single
// one. Only the last loop stores and sends, so a problem in the third group is found before the
// first note leaves.
TResultadoNFSeOS TOSController::FaturarServicosOS(TDados& d, int aOS) {
    TResultadoNFSeOS r;
    bool nfe = true, nfseTipo = true;
    // The function reports both kinds of billing; only the NFS-e flag matters here.
    FlagsFaturamentoTipo(d, aOS, nfe, nfseTipo);
    if (!nfseTipo) {
        r.Mensagem = QStringLiteral("O Tipo desta OS nao fatura NFS-e (veja o cadastro de Tipos de OS).");
        return r;
    }
    TPreparo p;
    {
        // An order without a type is read as type 1. The block around the query ends its life
        // before the next ones run; what is needed later is copied into `p`.
        TConsulta q = Ler(d,
                          QStringLiteral("select M.SITUACAO, M.FK_CLIENTE, M.FK_EMPRESA, M.SUBTOTAL_SERVICOS, M.TOTAL_SERVICOS, "
                                         "T.CIND_OP from OS_MASTER M left join OS_TIPO T on T.CODIGO = coalesce(M.FK_OS_TIPO, 1) "
                                         "where M.CODIGO = :OS"),
                          {{"OS", aOS}});
        if (q.Vazia()) {
            r.Mensagem = QStringLiteral("OS nao encontrada.");
            return r;
        }
        p.situacao = q.Campo("SITUACAO").ComoTexto().trimmed();
        p.cliente = q.Campo("FK_CLIENTE").ComoInteiro();
        p.empresa = q.Campo("FK_EMPRESA").ComoInteiro();
        p.subtotal = q.Campo("SUBTOTAL_SERVICOS").ComoDecimal();
        p.total = q.Campo("TOTAL_SERVICOS").ComoDecimal();
        p.cIndOpTipo = SoAlfanumericoMaiusculo(q.Campo("CIND_OP").ComoTexto());
    }
    if (p.situacao != SituacaoOS::Concluida) {
        r.Mensagem = QStringLiteral("Somente OS CONCLUIDA pode ser faturada.");
        return r;
    }
    // The company data, the RPS series and the stored records all use the current company, so an
    // order of another one would be issued under the wrong registration.
    if (p.empresa != d.idEmpresa) {
        r.Mensagem = QStringLiteral("A OS pertence a outra empresa.");
        return r;
    }
    // The default customer of CONFIG stands for an unidentified buyer, so it is refused just like
    // an order with no customer.
    const int consumidor = InteiroDe(Valor(d, QStringLiteral("select first 1 coalesce(CLIENTE_PADRAO, 0) from CONFIG"), {}, 0));
    if (p.cliente < 1 || p.cliente == consumidor) {
        r.Mensagem = QStringLiteral("A NFS-e exige cliente identificado. Vincule um cliente a OS antes de faturar.");
        return r;
    }
    const TTomadorNFSe tomador = LerTomador(d, p.cliente);
    const QString documento = SoAlfanumericoMaiusculo(tomador.documento);
    // Only the length decides: 11 for a CPF, 14 for a CNPJ. A customer missing from the register
    // has a blank document and also stops here.
    if (documento.size() != 11 && documento.size() != 14) {
        r.Mensagem = QStringLiteral("Cliente sem CPF/CNPJ valido no cadastro.");
        return r;
    }
    TDmNFSe& nfse = DmNFSe(d);
    QString msg;
    // The questions put to `nfse` further down, about layout, provider and series, depend on the
    // company being configured, so this stays ahead of them.
    if (!nfse.ConfigurarEmpresa(msg)) {
        r.Mensagem = msg;
        return r;
    }
    bool reforma = false;
    QString cIndOpEmpresa;
    const TEmpresaNFSe empresa = LerEmpresa(d, reforma, cIndOpEmpresa);
    // Under this layout an incomplete address would get the note refused, so it is caught while
    // the user can still fix the register and nothing has been stored.
    if (nfse.LayoutNacional()) {
        const QString falta = FaltasDoEndereco(tomador);
        if (!falta.isEmpty()) {
            LogAviso(kArea, QStringLiteral("faturamento barrado: endereco do tomador incompleto"),
                     QStringLiteral("OS %1 | cliente %2 | falta: %3").arg(aOS).arg(p.cliente).arg(falta));
            r.Mensagem = QStringLiteral("O endereço do cliente ") + tomador.nome.trimmed() +
                         QStringLiteral(" está incompleto, e a NFS-e deste município não é aceita sem ele.\r\nFalta preencher: ") +
                         falta +
                         QStringLiteral(".\r\n\r\nComplete o cadastro em Pessoas > Contatos (no Número, use S/N quando o imóvel "
                                        "não tiver) e fature de novo.");
            return r;
        }
        // A further demand, made only within the national layout and when the provider assembles
        // the whole note: then the issuer's own address number goes in it too.
        if (nfse.ProvedorMontaNotaInteira() && empresa.numero.isEmpty()) {
            LogAviso(kArea, QStringLiteral("faturamento barrado: empresa sem numero no endereco"),
                     QStringLiteral("OS %1 | empresa %2").arg(aOS).arg(empresa.codigo));
            r.Mensagem = QStringLiteral("O cadastro da empresa está sem o Número do endereço, e a NFS-e deste município leva o "
                                        "endereço completo de quem emite.\r\n\r\nPreencha o Número em Configurações > Empresa "
                                        "(use S/N quando o imóvel não tiver) e fature de novo.");
            return r;
        }
    }
    // Share of the services' value left after the order's discount: 270 of 300 gives 0.9. Ten
    // decimals keep the rounding of each line accurate. A subtotal of zero gives 1, which avoids
    // the division and leaves the lines at their own values.
    const Decimal fator = p.subtotal > Decimal() ? p.total.Dividido(p.subtotal, 10) : Decimal(1, 0);

    // Cities: the service is rendered in the provider's city.
    TGrupoNFSe base;
    // What all groups have in common is filled once in `base`, and each new group starts as a copy
    // of it.
    base.os = aOS;
    base.munPrestador = BuscaCodigoIbge(d.Conexao, empresa.cidade, empresa.uf);
    base.nomeMunPrestador = empresa.cidade;
    base.munTomador = BuscaCodigoIbge(d.Conexao, tomador.municipio.trimmed(), tomador.uf.trimmed());
    base.nomeMunTomador = tomador.municipio.trimmed();
    // Code and name are replaced together, so the note does not carry one city's code with
    // another's name. The billing goes on, with a warning in the log.
    if (base.munTomador < 1) {
        LogAviso(kArea, QStringLiteral("municipio do tomador fora da tabela IBGE - nota sai com o do prestador"),
                 QStringLiteral("OS %1 | %2/%3").arg(aOS).arg(tomador.municipio.trimmed(), tomador.uf.trimmed()));
        base.munTomador = base.munPrestador;
        base.nomeMunTomador = base.nomeMunPrestador;
    }

    // Lines and groups.
    const QList<TLinhaOS> linhas = LinhasFaturaveis(d, aOS);
    if (linhas.isEmpty()) {
        r.Mensagem = QStringLiteral("Nenhum servico pendente de NFS-e nesta OS.");
        return r;
    }
    // All the lines without a code are listed at once, so the user can correct them in one go.
    // This has to precede the grouping, whose key is this code; blank ones would otherwise form a
    // group of their own.
    QString semLC;
    for (const TLinhaOS& l : linhas)
        if (l.lc116.isEmpty()) semLC += QStringLiteral("- ") + l.descricao + kCRLF;
    if (!semLC.isEmpty()) {
        r.Mensagem = QStringLiteral("Servicos SEM codigo LC116 (informe no cadastro do servico/produto e fature novamente):\r\n") + semLC;
        return r;
    }
    QList<TGrupoLido> grupos;
    for (const TLinhaOS& l : linhas) {
        // Groups keep the order in which their codes first appear: lines with 14.01, 17.05 and
        // 14.01 make two groups, the first holding lines one and three.
        auto it = std::find_if(grupos.begin(), grupos.end(), [&](const TGrupoLido& g) { return g.g.lc116 == l.lc116; });
        if (it == grupos.end()) {
            TGrupoLido g;
            g.g = base;
            g.g.lc116 = l.lc116;
            grupos << g;
            // Appending may move the list's storage and invalidate `it`, so it is taken again.
            it = grupos.end() - 1;
        }
        it->linhas << l;
    }

    // Tax reform requirements.
    const bool exige = reforma || nfse.ProvedorExigeGrupoIBSCBS();
    // The provider alone can demand the IBS/CBS group while the company's switch is off; the log
    // then explains why the note carries it.
    if (!reforma && exige)
        LogInfo(kArea, QStringLiteral("grupo IBS/CBS exigido pelo provedor - vai com a Reforma desligada"),
                nfse.NomeProvedor() + QStringLiteral(" | OS %1").arg(aOS));
    QString divergencias, semNBS;
    for (TGrupoLido& gl : grupos) {
        bool divergente = false;
        for (const TLinhaOS& l : gl.linhas) {
            // A line without NBS is listed as missing, not as divergent. The first code found
            // becomes the group's, and only a different one after it counts as a divergence.
            if (l.nbs.isEmpty()) {
                semNBS += QStringLiteral("- ") + l.descricao + kCRLF;
            } else if (gl.g.nbs.isEmpty()) {
                gl.g.nbs = l.nbs;
            } else if (l.nbs != gl.g.nbs) {
                divergente = true;
                divergencias += QStringLiteral("- LC116 %1: NBS divergentes (%2 x %3) - ajuste o cadastro ou fature em separado")
                                    .arg(gl.g.lc116, gl.g.nbs, l.nbs) +
                                kCRLF;
            }
        }
        // Cleared only after all lines were compared. Doing it inside the loop would let the next
        // line fill the code in again.
        if (divergente && !exige) gl.g.nbs.clear();
    }
    // Without the group, divergent NBS codes only cost the note its code and leave a warning. With
    // it, the same divergences open the list of pending items that stops the billing.
    if (!exige) {
        if (!divergencias.isEmpty())
            LogAviso(kArea, QStringLiteral("NBS divergentes no grupo - nota sem o codigo"),
                     QStringLiteral("OS %1 | ").arg(aOS) + EmUmaLinha(divergencias));
    } else {
        QString pendencias = divergencias;
        const int crt = CRTDoTexto(empresa.crt);
        for (TGrupoLido& gl : grupos) {
            gl.g.exigeIBSCBS = true;
            QString cct;
            for (const TLinhaOS& l : gl.linhas) {
                QString daLinha = l.cClassTrib;
                // The class typed on the order's line wins; otherwise the database procedure
                // resolves it from the product. A line with neither is passed over and does not
                // count as a divergence.
                if (daLinha.isEmpty() && l.produto > 0)
                    daLinha = TextoDe(Valor(d,
                                            QStringLiteral("select R_CCLASSTRIB from RESOLVE_CCLASSTRIB(0, :PROD, CURRENT_DATE, "
                                                           "'NFSe', 0)"),
                                            {{"PROD", l.produto}}));
                if (daLinha.isEmpty()) continue;
                if (cct.isEmpty())
                    cct = daLinha;
                else if (daLinha != cct)
                    pendencias += QStringLiteral("- LC116 %1: cClassTrib divergentes (%2 x %3) - ajuste o cadastro dos servicos ou "
                                                 "fature em separado")
                                      .arg(gl.g.lc116, cct, daLinha) +
                                  kCRLF;
            }
            // "000001" is the default when no line has a class. The exception is a Simples company
            // whose provider does not demand the group: its class stays blank, and GravarRegistros
            // then stores the IBS/CBS fields as null.
            if (cct.isEmpty() && !(CRTDoSimples(crt) && !nfse.ProvedorExigeGrupoIBSCBS())) cct = QStringLiteral("000001");
            if (!cct.isEmpty() && !kCSTsConhecidos.contains(cct.left(3)))
                pendencias += QStringLiteral("- CST %1 (cClassTrib %2) sem suporte no componente fiscal").arg(cct.left(3), cct) + kCRLF;
            gl.g.cClassTrib = cct;
        }
        // Missing NBS codes stop the billing only when the provider uses the field. This return
        // comes before the other pending items, so the user sees the NBS list on its own first.
        if (!semNBS.isEmpty()) {
            if (nfse.ProvedorUsaNBS()) {
                r.Mensagem = (reforma ? QStringLiteral("Reforma IBS/CBS ativa: servico SEM codigo NBS. Preencha o campo NCM/NBS na "
                                                       "aba fiscal do cadastro do servico:\r\n")
                                      : QStringLiteral("A prefeitura exige o grupo IBS/CBS em toda NFS-e, e ele leva o código NBS: "
                                                       "há serviço SEM NBS. Preencha o campo NCM/NBS na aba fiscal do cadastro do "
                                                       "serviço:\r\n")) +
                             semNBS;
                return r;
            }
            LogAviso(kArea, QStringLiteral("servico sem NBS - provedor nao usa o campo"),
                     nfse.NomeProvedor() + QStringLiteral(" | OS %1 | ").arg(aOS) + EmUmaLinha(semNBS));
        }
        // Problems of all groups are gathered before refusing, and a single one holds back the
        // whole order, including the groups that have none.
        if (!pendencias.isEmpty()) {
            r.Mensagem = (reforma ? QStringLiteral("Reforma IBS/CBS - pendencias:")
                                  : QStringLiteral("Grupo IBS/CBS exigido pela prefeitura - pendências:")) +
                         kCRLF + pendencias;
            return r;
        }
        // Operation indicator and whether the values can be computed.
        for (TGrupoLido& gl : grupos) {
            // The indicator is the first non-blank of four sources: the order's type, the table by
            // NBS, the company's register and the fixed "050101". It is settled after the checks
            // because the table needs the group's final NBS.
            QString ind = p.cIndOpTipo;
            if (ind.isEmpty() && !gl.g.nbs.isEmpty())
                ind = SoAlfanumericoMaiusculo(TextoDe(Valor(d, QStringLiteral("select INDOP from NFSE_NBS_INDOP where NBS = :N"),
                                                            {{"N", gl.g.nbs}})));
            if (ind.isEmpty()) ind = cIndOpEmpresa;
            if (ind.isEmpty()) ind = QStringLiteral("050101");
            gl.g.cIndOp = ind;
            const QString cst = gl.g.cClassTrib.left(3);
            // The IBS/CBS amounts are marked for calculation only when the provider assembles the
            // whole note and the CST is one that carries values. CST "000" needs nothing more. The
            // others need their reduction percentages from CCLASSTRIB_OFICIAL; when the class is
            // not in that table, the group is not marked here.
            if (nfse.ProvedorMontaNotaInteira() && !gl.g.cClassTrib.isEmpty() && CSTComValoresIBSCBS(cst)) {
                if (cst == QLatin1String("000")) {
                    gl.g.comValores = true;
                } else {
                    TConsulta q = Ler(d, QStringLiteral("select PREDIBS, PREDCBS from CCLASSTRIB_OFICIAL where CCLASSTRIB = :C"),
                                      {{"C", gl.g.cClassTrib}});
                    if (!q.Vazia()) {
                        gl.g.comValores = true;
                        gl.g.reducaoIBS = q.Campo("PREDIBS").ComoDecimal();
                        gl.g.reducaoCBS = q.Campo("PREDCBS").ComoDecimal();
                    }
                }
            }
        }
    }

    // Issue, group by group.
    const QString serie = nfse.SerieRPS();
    // Each group is stored, committed and sent before the next one starts, so a failure in the
    // second does not undo the first.
    for (TGrupoLido& gl : grupos) {
        TGrupoNFSe& g = gl.g;
        g.serie = serie;
        try {
            int codigo = 0, rps = 0;
            // Taking over a refused attempt keeps its RPS number in use; a new number and a new
            // record code are drawn only when there is none to take over.
            if (TentativaRecusada(d, nfse, aOS, d.idEmpresa, serie, gl.linhas, codigo, rps)) {
                g.registro = codigo;
                g.rps = rps;
                g.reusado = true;
            } else {
                g.rps = nfse.ProximoNumeroRPS();
                g.registro = d.Numerador(QStringLiteral("NFSE_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            }
            // The commit inside happens before the transmission, so the note already has its
            // record whatever the outcome of the sending.
            GravarRegistros(d, gl, tomador, fator, d.idEmpresa);
        } catch (const std::exception& e) {
            // The groups already sent keep their records and their lines of the text (mended: they were lost).
            r.Mensagem += QStringLiteral("Falha ao gravar a NFS-e (grupo LC116 %1): %2").arg(g.lc116, MensagemDaExcecao(e));
            // The remaining groups are not tried. Their lines stay without a note and come up
            // again in the next billing.
            r.Sucesso = false;
            return r;
        }
        TransmitirGrupoNFSe(d, nfse, empresa, tomador, g, r);
    }

    // Pending notes count as success, but one error is enough to deny it: two issued and one
    // refused give false, although the two notes exist.
    r.Sucesso = r.ComErro == 0 && r.Emitidas + r.Pendentes >= 1;
    // Only adds a notice to the message and the log. It runs after the result is settled and does
    // not change it.
    if (SimplesExigeEmissorNacional(CRTDoTexto(empresa.crt), Relogio::Agora().date()) && !nfse.ProvedorEhNacional()) {
        r.Mensagem += QStringLiteral("\r\nATENÇÃO: desde 01/11/2026 a ME e a EPP do Simples Nacional emitem a NFS-e obrigatoriamente "
                                     "pelo Emissor Nacional (Resolução CGSN 191/2026). Em Fiscal > NFS-e > Config. NFS-e, escolha "
                                     "o provedor PadraoNacional.\r\n");
        LogAviso(kArea, QStringLiteral("Simples emitindo por provedor municipal depois de 01/11/2026 (CGSN 191/2026)"),
                 nfse.NomeProvedor() + QStringLiteral(" | OS %1").arg(aOS));
    }
    return r;
}
