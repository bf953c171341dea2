#include "fiscal/files/efd/GeracaoEfdContribuicoes.h"

#include "core/data/Dados.h"
#include "fiscal/files/RegrasSped.h"
#include "fiscal/files/SpedConfig.h"
#include "fiscal/files/efd/ArquivoEfd.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sped/EscritorEfd.h"

#include <QDir>
#include <vector>

namespace {
using ArquivoEfd::TLinha;
using ArquivoEfd::UmaLinha;
using RegrasSped::Digitos;

const Decimal kZero(0, 2);
const Decimal kQuantidadeZero(0, 3);

// The documents that count as revenue: not cancelled, denied or voided.
const QString kContado = QStringLiteral("COALESCE(C.COD_SIT, '') NOT IN ('02', '03', '04', '05')");
// Items of the run's documents.
const QString kItensDoSped = QStringLiteral("FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 WHERE C.FK_SPED = :S");

// Base × rate ÷ 100, rounded to cents (half away from zero).
Decimal Imposto(const Decimal& base, const Decimal& aliquota)
{
    return (base * aliquota).Dividido(Decimal(100, 0), 2);
}

QString CstPis(const QString& bruto)
{
    const QString c = bruto.trimmed();
    return c.isEmpty() ? QStringLiteral("49") : c;
}

// A blank COFINS code takes the PIS one, and "49" when that is blank too.
QString CstCofins(const QString& bruto, const QString& pis)
{
    const QString c = bruto.trimmed();
    return c.isEmpty() ? CstPis(pis) : c;
}

// Items are declared only under a CFOP of four characters of an entry or exit group.
bool CfopDeclarado(const QString& bruto)
{
    const QString c = bruto.trimmed();
    return c.size() == 4 && QStringLiteral("123567").contains(c.at(0));
}

qint64 CfopNumero(const QString& bruto)
{
    bool ok = false;
    const qint64 n = bruto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

bool Tributado(const QString& cstPis)
{
    static const QStringList tributados{"01", "02", "03", "05"};
    return tributados.contains(cstPis.trimmed());
}

// One group of the month's exit items by PIS/COFINS code and revenue nature.
struct TReceita {
    QString CstPis, CstCofins, NatPis, NatCofins;
    Decimal BcPis, BcCofins, Opr, AliqPis, AliqCofins;
};

// What differs between the PIS and the COFINS halves of block M.
struct TTributo {
    bool Cofins;
    QString Credito, DetalheCredito, Apuracao, Codigos, Contribuicao, NaoTributadas, DetalheNaoTributadas;
    QString ReceitaNaoCumulativa, ReceitaCumulativa;   // M205/M605 codes of fields 08 and 12
    QString Coluna(const char* pis, const char* cofins) const { return QString::fromLatin1(Cofins ? cofins : pis); }
};

const TTributo kPis{false, "M100", "M105", "M200", "M205", "M210", "M400", "M410", "691201", "810902"};
const TTributo kCofins{true, "M500", "M505", "M600", "M605", "M610", "M800", "M810", "585602", "217201"};

class TGeracao {
public:
    TGeracao(TDados& d, const TPedidoEfdContribuicoes& p, TEscritorEfd& e) : d_(d), p_(p), e_(e)
    {
        empresa_ = UmaLinha(d, QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = :C"), p.Empresa);
        contador_ = UmaLinha(d, QStringLiteral("SELECT * FROM CONTADOR WHERE CODIGO = :C"), p.Contador);
        config_ = TSpedConfig::Ler(d, p.Empresa);
        incidencia_ = config_.CodIncTrib.trimmed();
        cumulativo_ = TSpedConfig::EhRegimeCumulativo(config_);
        naoCumulativo_ = TSpedConfig::EhRegimeNaoCumulativo(config_);
        estabelecimentos_ = TSpedConfig::ListaEstabelecimentos(d, p.Empresa);
    }

    void Gerar()
    {
        Log(QStringLiteral("Gerando Bloco 0 (cadastros)..."));
        Bloco0();
        Log(QStringLiteral("Gerando Bloco C (documentos fiscais)..."));
        BlocoC();
        Log(QStringLiteral("Gerando Bloco F (F500/F550 conforme regime)..."));
        BlocoF();
        Log(QStringLiteral("Gerando Bloco M (apuração PIS/COFINS)..."));
        BlocoM();
        Log(QStringLiteral("Gerando Bloco 1 (1900 consolidação)..."));
        Bloco1();
        e_.Concluir();
    }

private:
    void Log(const QString& t) const
    {
        if (p_.Registrar)
            p_.Registrar(t);
    }

    TConsulta Consulta(const QString& sql, int estabelecimento = 0) const
    {
        TConsulta q(d_.Conexao, sql);
        q.Param(QStringLiteral("S")).ComoInteiro(p_.Sped);
        if (estabelecimento > 0)
            q.Param(QStringLiteral("E")).ComoInteiro(estabelecimento);
        return q;
    }

    QString CnpjDe(int estabelecimento) const
    {
        return Digitos(UmaLinha(d_, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :C"), estabelecimento).T("CNPJ"));
    }

    // ---- Block 0 ----------------------------------------------------------

    void Bloco0()
    {
        static const QHash<QString, QString> atividades{{"I", "0"}, {"P", "1"}, {"C", "2"}, {"O", "9"}};
        e_.Abertura(TRegistroEfd("0000").Texto(RegrasSped::CodVerEfdContribuicoes(p_.Inicio)).Texto(p_.Substituto ? "1" : "0")
                        .Vazio().Texto(p_.Substituto ? p_.Recibo.trimmed() : QString()).Data(p_.Inicio).Data(p_.Fim)
                        .Texto(empresa_.T("RAZAO")).Texto(Digitos(empresa_.T("CNPJ"))).Texto(empresa_.T("UF"))
                        .Inteiro(empresa_.I("ID_CIDADE")).Vazio().Texto("00")
                        .Texto(atividades.value(config_.IndAtiv.trimmed().toUpper(), QStringLiteral("0"))));
        if (p_.SemMovimento) {
            e_.AbrirBloco('0', false);
            e_.FecharBloco();
            return;
        }
        e_.AbrirBloco('0', true);
        Contador();
        Regime();
        for (int estabelecimento : estabelecimentos_)
            Estabelecimento(estabelecimento);
        Cadastros();
        e_.Escrever(TRegistroEfd("0500").Data(p_.Inicio).Texto("01").Texto("S").Texto("0").Texto("01")
                        .Texto(empresa_.T("RAZAO")).Texto("0").Texto(Digitos(empresa_.T("CNPJ"))));
        // Written here, in its place in block 0, from the same items as blocks C and F.
        Log(QStringLiteral("Gerando Registro 0900 (composição de receitas)..."));
        Receitas();
        e_.FecharBloco();
    }

    void Contador()
    {
        // An office CNPJ of 11 digits is the accountant's CPF typed in the wrong box.
        const QString escritorio = Digitos(contador_.T("CNPJ"));
        const QString cpf = escritorio.size() == 11 ? escritorio : Digitos(contador_.T("CPF"));
        e_.Escrever(TRegistroEfd("0100").Texto(contador_.T("NOME")).Texto(cpf).Texto(contador_.T("CRC"))
                        .Texto(escritorio.size() == 14 ? escritorio : QString()).Texto(Digitos(contador_.T("CEP")))
                        .Texto(contador_.T("ENDERECO")).Texto(contador_.T("NUMERO")).Texto(contador_.T("COMPLEMENTO"))
                        .Texto(contador_.T("BAIRRO")).Texto(Digitos(contador_.T("FONE"))).Texto(Digitos(contador_.T("FAX")))
                        .Texto(contador_.T("EMAIL")).Inteiro(contador_.I("COD_MUN")));
    }

    // 0110. A setting outside its codes takes our default: both incidences
    // ("3", the shape the rest of the file then takes), direct appropriation
    // of credits where there are any, the detailed cumulative regime.
    void Regime()
    {
        auto umDe = [](const QString& valor, const QStringList& codigos, const QString& padrao) {
            return codigos.contains(valor.trimmed()) ? valor.trimmed() : padrao;
        };
        const QString incidencia = umDe(incidencia_, {"1", "2", "3"}, QStringLiteral("3"));
        e_.Escrever(TRegistroEfd("0110").Texto(incidencia)
                        .Texto(umDe(config_.IndAproCred, {"1", "2"}, incidencia == "2" ? QString() : QStringLiteral("1")))
                        .Texto(config_.CodTipoCont.trimmed() == "2" ? "2" : "1")
                        .Texto(umDe(config_.IndRegCum, {"1", "2", "9"}, incidencia == "2" ? QStringLiteral("9") : QString())));
    }

    void Estabelecimento(int codigo)
    {
        const TLinha e = UmaLinha(d_, QStringLiteral("SELECT CODIGO, RAZAO, CNPJ, UF, IE, IM, ID_CIDADE FROM EMPRESA WHERE CODIGO = :C"),
                                  codigo);
        e_.Escrever(TRegistroEfd("0140").Inteiro(e.I("CODIGO")).Texto(e.T("RAZAO")).Texto(Digitos(e.T("CNPJ"))).Texto(e.T("UF"))
                        .Texto(Digitos(e.T("IE"))).Inteiro(e.I("ID_CIDADE")).Texto(e.T("IM")).Vazio());
    }

    void Cadastros()
    {
        // Every establishment stages its participants: one 0150 per code.
        TConsulta par = Consulta(QStringLiteral(
            "SELECT COD_PART, NOME, CNPJ, CPF, IE, COD_MUN, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO "
            "FROM SPED_PARTICIPANTES WHERE FK_SPED = :S ORDER BY COD_PART, CODIGO"));
        par.SobDemanda = true;
        par.Abrir();
        qint64 anterior = -1;
        for (; !par.Eof(); par.Proximo()) {
            const qint64 codigo = par.Campo(0).ComoInt64();
            if (codigo == anterior)
                continue;
            anterior = codigo;
            e_.Escrever(TRegistroEfd("0150").Inteiro(codigo).Texto(par.Campo(1).ComoTexto().trimmed()).Texto("1058")
                            .Texto(Digitos(par.Campo(2).ComoTexto())).Texto(Digitos(par.Campo(3).ComoTexto()))
                            .Texto(Digitos(par.Campo(4).ComoTexto())).Inteiro(par.Campo(5).ComoInt64()).Vazio()
                            .Texto(par.Campo(6).ComoTexto().trimmed()).Texto(par.Campo(7).ComoTexto().trimmed())
                            .Texto(par.Campo(8).ComoTexto().trimmed()).Texto(par.Campo(9).ComoTexto().trimmed()));
        }
        TConsulta un = Consulta(QStringLiteral(
            "SELECT X.UNIDADE, MAX(X.DESCRICAO) FROM (SELECT TRIM(P.UNIDADE) UNIDADE, U.DESCRICAO FROM SPED_PRODUTOS S "
            "JOIN PRODUTO P ON P.CODIGO = S.FK_PRODUTO LEFT JOIN UNIDADE U ON U.CODIGO = P.UNIDADE "
            "WHERE S.FK_SPED = :S AND TRIM(COALESCE(P.UNIDADE, '')) <> '') X GROUP BY X.UNIDADE ORDER BY X.UNIDADE"));
        un.Abrir();
        for (; !un.Eof(); un.Proximo()) {
            const QString unidade = un.Campo(0).ComoTexto().trimmed();
            const QString descricao = un.Campo(1).ComoTexto().trimmed();
            e_.Escrever(TRegistroEfd("0190").Texto(unidade).Texto(descricao.isEmpty() ? unidade : descricao));
        }
        TConsulta pr = Consulta(QStringLiteral(
            "SELECT S.FK_PRODUTO, S.DESCRICAO, S.COD_BARRA, TRIM(P.UNIDADE), S.TIPO_ITEM, S.COD_NCM FROM SPED_PRODUTOS S "
            "LEFT JOIN PRODUTO P ON P.CODIGO = S.FK_PRODUTO WHERE S.FK_SPED = :S ORDER BY S.FK_PRODUTO"));
        pr.SobDemanda = true;
        pr.Abrir();
        static const QStringList tipos{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"};
        for (; !pr.Eof(); pr.Proximo()) {
            const QString unidade = pr.Campo(3).ComoTexto().trimmed();
            const QString tipo = pr.Campo(4).ComoTexto().trimmed();
            e_.Escrever(TRegistroEfd("0200").Inteiro(pr.Campo(0).ComoInt64()).Texto(pr.Campo(1).ComoTexto().trimmed())
                            .Texto(pr.Campo(2).ComoTexto().trimmed()).Vazio().Texto(unidade.isEmpty() ? QStringLiteral("UN") : unidade)
                            .Texto(tipos.contains(tipo) ? tipo : QStringLiteral("00")).Texto(pr.Campo(5).ComoTexto().trimmed())
                            .Vazio(4));
        }
    }

    // 0900: the month's revenue, in block F when cumulative, else in block C.
    void Receitas()
    {
        TConsulta q = Consulta(QStringLiteral("SELECT SUM(I.VL_OPR) ") + kItensDoSped
                               + QStringLiteral(" AND C.IND_OPER = '1' AND ") + kContado);
        q.Abrir();
        const Decimal total = q.Campo(0).ComoDecimal().Arredondado(2);
        TRegistroEfd r("0900");
        r.Valor(kZero).Valor(kZero);                                        // A
        r.Valor(cumulativo_ ? kZero : total).Valor(kZero);                  // C
        r.Valor(kZero).Valor(kZero);                                        // D
        r.Valor(cumulativo_ ? total : kZero).Valor(kZero);                  // F
        r.Valor(kZero).Valor(kZero);                                        // I
        r.Valor(kZero).Valor(kZero);                                        // 1
        r.Valor(total).Valor(kZero);
        e_.Escrever(r);
    }

    // ---- Block C ----------------------------------------------------------

    void BlocoC()
    {
        if (p_.SemMovimento || cumulativo_) {
            e_.AbrirBloco('C', false);
            e_.FecharBloco();
            return;
        }
        e_.AbrirBloco('C', true);
        e_.Escrever(TRegistroEfd("C010").Texto(Digitos(empresa_.T("CNPJ"))).Texto("2"));
        ArquivoEfd::CadaDocumento(d_, p_.Sped, [&](const TConsulta& q) { C100(q); });
        e_.FecharBloco();
    }

    void C100(const TConsulta& q)
    {
        static const QStringList modelos{"01", "1B", "04", "55", "65"};
        const QString modelo = q.Campo(4).ComoTexto().trimmed();
        if (!modelos.contains(modelo))
            return;
        const QString sit = q.Campo(5).ComoTexto().trimmed();
        // Cancelled, denied and voided: identification only.
        const bool semValores = sit == "02" || sit == "04" || sit == "05";
        const bool consumidor = modelo == "65" || modelo == "02" || modelo == "2D";
        const QString oper = q.Campo(1).ComoTexto().trimmed() == "1" || consumidor ? "1" : "0";
        const QString emitente = !consumidor && q.Campo(2).ComoTexto().trimmed() == "1" ? "1" : "0";
        const QString participante = modelo == "65" || semValores || q.Campo(3).EhNulo()
                                         ? QString() : QString::number(q.Campo(3).ComoInt64());
        const QString chave = q.Campo(8).ComoTexto().trimmed();
        TRegistroEfd r("C100");
        r.Texto(oper).Texto(emitente).Texto(participante).Texto(modelo).Texto(sit)
            .Texto(ArquivoEfd::SerieDoDocumento(q.Campo(6).ComoTexto().trimmed(), chave))
            .Texto(QString::number(q.Campo(7).ComoInt64()).rightJustified(8, '0')).Texto(chave)
            .Data(q.Campo(9).ComoData()).Data(q.Campo(10).ComoData());
        if (semValores) {
            e_.Escrever(r.Vazio(18));
            return;
        }
        auto v = [&](int i) { return q.Campo(i).ComoDecimal(); };
        r.Valor(v(11)).Texto("9").Valor(v(12)).Valor(v(13)).Valor(v(14) + v(12)).Texto("9").Valor(v(17)).Valor(v(16))
            .Valor(v(18)).Valor(v(19)).Valor(v(20)).Valor(v(21)).Valor(v(22)).Valor(v(23)).Valor(v(24)).Valor(v(25))
            .Valor(v(26)).Valor(v(27));
        e_.Escrever(r);
        if (modelo == "65")
            C175(q.Campo(0).ComoInteiro());
        else
            C170(q.Campo(0).ComoInteiro());
    }

    void C170(int doc)
    {
        TConsulta i(d_.Conexao, QStringLiteral(
            "SELECT I.FK_PRODUTO, I.DESCRICAO, I.QTD, U.UNIDADE, I.VL_ITEM, I.VL_DESC, I.CST_ICMS, I.CFOP, I.VL_BC_ICMS, "
            "I.ALIQ_ICM, I.VL_ICMS, I.VL_BC_ICMS_ST, I.ALIQ_ST, I.VL_ICMS_ST, I.CST_IPI, I.VL_BC_IPI, I.ALIQ_IPI, I.VL_IPI, "
            "I.CST_PIS, I.VL_BC_PIS, I.ALIQ_PIS_PERC, I.VL_PIS, I.VL_BC_COFINS, I.ALIQ_COFINS_PERC, I.VL_COFINS "
            "FROM SPED_C170 I LEFT JOIN SPED_UNIDADE U ON U.CODIGO = I.FK_UNIDADE WHERE I.FK_C100 = :D ORDER BY I.CODIGO"));
        i.Param("D").ComoInteiro(doc);
        i.Abrir();
        int n = 0;
        for (; !i.Eof(); i.Proximo()) {
            const QString cfop = i.Campo(7).ComoTexto().trimmed();
            if (!CfopDeclarado(cfop))
                continue;
            auto v = [&](int c) { return i.Campo(c).ComoDecimal(); };
            const QString cstIpi = i.Campo(14).ComoTexto().trimmed();
            const QString cst = CstPis(i.Campo(18).ComoTexto());
            TRegistroEfd r("C170");
            r.Inteiro(++n).Inteiro(i.Campo(0).ComoInt64()).Texto(i.Campo(1).ComoTexto().trimmed()).Valor(v(2), 5)
                .Texto(i.Campo(3).ComoTexto().trimmed()).Valor(v(4)).Valor(v(5)).Texto("1").Texto(i.Campo(6).ComoTexto().trimmed())
                .Texto(cfop).Vazio().Valor(v(8)).Valor(v(9)).Valor(v(10)).Valor(v(11)).Valor(v(12)).Valor(v(13)).Vazio()
                .Texto(cstIpi.size() <= 2 ? cstIpi : QString()).Vazio().Valor(v(15)).Valor(v(16)).Valor(v(17));
            Contribuicao(r, cst, v(19), v(20), v(21));
            Contribuicao(r, cst, v(22), v(23), v(24));
            e_.Escrever(r.Texto("01"));
        }
    }

    // CST, base, rate, the two quantity fields and value; all zero without a rate.
    static void Contribuicao(TRegistroEfd& r, const QString& cst, const Decimal& base, const Decimal& aliquota,
                             const Decimal& valor)
    {
        const bool comAliquota = aliquota > Decimal(0, 4);
        r.Texto(cst).Valor(comAliquota ? base : kZero).Valor(comAliquota ? aliquota : kZero).Vazio(2)
            .Valor(comAliquota ? valor : kZero);
    }

    void C175(int doc)
    {
        TConsulta a(d_.Conexao, QStringLiteral(
            "SELECT CFOP, CST_PIS, SUM(VL_OPR), SUM(VL_DESC), SUM(VL_BC_PIS), MAX(ALIQ_PIS_PERC), SUM(VL_PIS), "
            "SUM(VL_BC_COFINS), MAX(ALIQ_COFINS_PERC), SUM(VL_COFINS) FROM SPED_C170 WHERE FK_C100 = :D "
            "GROUP BY CFOP, CST_PIS ORDER BY CFOP, CST_PIS"));
        a.Param("D").ComoInteiro(doc);
        a.Abrir();
        for (; !a.Eof(); a.Proximo()) {
            const QString cfop = a.Campo(0).ComoTexto().trimmed();
            if (a.Campo(2).ComoDecimal() <= kZero || !CfopDeclarado(cfop))
                continue;
            const QString cst = CstPis(a.Campo(1).ComoTexto());
            e_.Escrever(TRegistroEfd("C175").Texto(cfop).Valor(a.Campo(2).ComoDecimal()).Valor(a.Campo(3).ComoDecimal())
                            .Texto(cst).Valor(a.Campo(4).ComoDecimal()).Valor(a.Campo(5).ComoDecimal()).Vazio(2)
                            .Valor(a.Campo(6).ComoDecimal()).Texto(cst).Valor(a.Campo(7).ComoDecimal())
                            .Valor(a.Campo(8).ComoDecimal()).Vazio(2).Valor(a.Campo(9).ComoDecimal()).Texto("01").Vazio());
        }
    }

    // ---- Block F ----------------------------------------------------------

    void BlocoF()
    {
        if (p_.SemMovimento || !cumulativo_) {
            e_.AbrirBloco('F', false);
            e_.FecharBloco();
            return;
        }
        e_.AbrirBloco('F', true);
        const QString reg = TSpedConfig::EhRegimeCaixa(config_) ? QStringLiteral("F500") : QStringLiteral("F550");
        for (int estabelecimento : estabelecimentos_) {
            e_.Escrever(TRegistroEfd("F010").Texto(CnpjDe(estabelecimento)));
            TConsulta g = Consulta(QStringLiteral(
                "SELECT I.CST_PIS, I.CST_COFINS, I.CFOP, SUM(I.VL_OPR), SUM(I.VL_DESC), SUM(I.VL_BC_PIS), MAX(I.ALIQ_PIS_PERC), "
                "SUM(I.VL_BC_COFINS), MAX(I.ALIQ_COFINS_PERC) ") + kItensDoSped
                + QStringLiteral(" AND C.FK_EMPRESA = :E AND C.IND_OPER = '1' AND ") + kContado
                + QStringLiteral(" GROUP BY I.CST_PIS, I.CST_COFINS, I.CFOP ORDER BY I.CFOP, I.CST_PIS"), estabelecimento);
            g.Abrir();
            for (; !g.Eof(); g.Proximo()) {
                auto v = [&](int c) { return g.Campo(c).ComoDecimal(); };
                const QString pis = g.Campo(0).ComoTexto();
                e_.Escrever(TRegistroEfd(reg).Valor(v(3)).Texto(CstPis(pis)).Valor(v(4)).Valor(v(5)).Valor(v(6))
                                .Valor(Imposto(v(5), v(6))).Texto(CstCofins(g.Campo(1).ComoTexto(), pis)).Valor(v(4))
                                .Valor(v(7)).Valor(v(8)).Valor(Imposto(v(7), v(8))).Vazio().Inteiro(CfopNumero(g.Campo(2).ComoTexto()))
                                .Vazio(2));
            }
        }
        e_.FecharBloco();
    }

    // ---- Block M ----------------------------------------------------------

    std::vector<TReceita> ReceitasPorCodigo() const
    {
        TConsulta q = Consulta(QStringLiteral(
            "SELECT X.CP, X.CC, X.NP, X.NC, SUM(X.VL_BC_PIS), SUM(X.VL_BC_COFINS), SUM(X.VL_OPR), MAX(X.ALIQ_PIS_PERC), "
            "MAX(X.ALIQ_COFINS_PERC) FROM (SELECT TRIM(I.CST_PIS) CP, TRIM(COALESCE(I.CST_COFINS, '')) CC, "
            "COALESCE(NULLIF(TRIM(I.NAT_REC_PIS), ''), '999') NP, COALESCE(NULLIF(TRIM(I.NAT_REC_COFINS), ''), '999') NC, "
            "I.VL_BC_PIS, I.VL_BC_COFINS, I.VL_OPR, I.ALIQ_PIS_PERC, I.ALIQ_COFINS_PERC ") + kItensDoSped
            + QStringLiteral(" AND C.IND_OPER = '1' AND TRIM(COALESCE(I.CST_PIS, '')) <> '') X "
                             "GROUP BY X.CP, X.CC, X.NP, X.NC ORDER BY X.CP, X.CC, X.NP, X.NC"));
        q.Abrir();
        std::vector<TReceita> linhas;
        for (; !q.Eof(); q.Proximo())
            linhas.push_back({q.Campo(0).ComoTexto(), q.Campo(1).ComoTexto(), q.Campo(2).ComoTexto(), q.Campo(3).ComoTexto(),
                              q.Campo(4).ComoDecimal(), q.Campo(5).ComoDecimal(), q.Campo(6).ComoDecimal(),
                              q.Campo(7).ComoDecimal(), q.Campo(8).ComoDecimal()});
        return linhas;
    }

    void BlocoM()
    {
        if (p_.SemMovimento) {
            e_.AbrirBloco('M', false);
            e_.FecharBloco();
            return;
        }
        e_.AbrirBloco('M', true);
        const std::vector<TReceita> receitas = ReceitasPorCodigo();
        Apuracao(kPis, receitas);
        Apuracao(kCofins, receitas);
        e_.FecharBloco();
    }

    void Apuracao(const TTributo& t, const std::vector<TReceita>& receitas)
    {
        auto base = [&](const TReceita& r) { return t.Cofins ? r.BcCofins : r.BcPis; };
        auto aliquota = [&](const TReceita& r) { return t.Cofins ? r.AliqCofins : r.AliqPis; };
        Decimal debito = kZero;
        for (const TReceita& r : receitas)
            if (Tributado(r.CstPis))
                debito += Imposto(base(r), aliquota(r));
        const Decimal credito = naoCumulativo_ ? Creditos(t) : kZero;
        const bool naoCumulativa = incidencia_ != "2", cumulativa = incidencia_ != "1";
        const Decimal devido = naoCumulativa && debito > credito ? debito - credito : kZero;
        const Decimal aRecolherCumulativa = cumulativa ? debito : kZero;
        e_.Escrever(TRegistroEfd(t.Apuracao).Valor(naoCumulativa ? debito : kZero).Valor(naoCumulativa ? credito : kZero)
                        .Valor(kZero).Valor(devido).Valor(kZero).Valor(kZero).Valor(devido).Valor(aRecolherCumulativa)
                        .Valor(kZero).Valor(kZero).Valor(aRecolherCumulativa).Valor(devido + aRecolherCumulativa));
        if (devido > kZero)
            e_.Escrever(TRegistroEfd(t.Codigos).Texto("08").Texto(t.ReceitaNaoCumulativa).Valor(devido));
        if (aRecolherCumulativa > kZero)
            e_.Escrever(TRegistroEfd(t.Codigos).Texto("12").Texto(t.ReceitaCumulativa).Valor(aRecolherCumulativa));
        const QString codigo = incidencia_ == "2" ? QStringLiteral("51") : QStringLiteral("01");
        for (const TReceita& r : receitas) {
            if (!Tributado(r.CstPis))
                continue;
            const Decimal apurada = Imposto(base(r), aliquota(r));
            e_.Escrever(TRegistroEfd(t.Contribuicao).Texto(codigo).Valor(r.Opr).Valor(base(r)).Valor(kZero).Valor(kZero)
                            .Valor(base(r)).Valor(aliquota(r)).Vazio(2).Valor(apurada).Valor(kZero).Valor(kZero)
                            .Valor(kZero).Valor(kZero).Valor(apurada));
        }
        NaoTributadas(t);
    }

    // M100/M105 (M500/M505): the credits of the entries, per establishment
    // and code; they reduce the non-cumulative debt.
    Decimal Creditos(const TTributo& t)
    {
        Decimal total = kZero;
        const QString cst = t.Coluna("I.CST_PIS", "I.CST_COFINS");
        for (int estabelecimento : estabelecimentos_) {
            TConsulta q = Consulta(QStringLiteral(
                "SELECT X.CST, MAX(X.ALIQ), SUM(X.BC), SUM(X.VL) FROM (SELECT TRIM(%1) CST, I.%2 ALIQ, I.%3 BC, I.%4 VL ")
                .arg(cst, t.Coluna("ALIQ_PIS_PERC", "ALIQ_COFINS_PERC"), t.Coluna("VL_BC_PIS", "VL_BC_COFINS"),
                     t.Coluna("VL_PIS", "VL_COFINS"))
                + kItensDoSped + QStringLiteral(" AND C.FK_EMPRESA = :E AND C.IND_OPER = '0' AND ") + kContado
                + QStringLiteral(") X WHERE X.CST IN ('50', '51', '52', '53', '54', '55', '56', '60', '61', '62', '63', "
                                 "'64', '65', '66', '67') GROUP BY X.CST ORDER BY X.CST"),
                estabelecimento);
            q.Abrir();
            for (; !q.Eof(); q.Proximo()) {
                const Decimal aliquota = q.Campo(1).ComoDecimal(), base = q.Campo(2).ComoDecimal();
                const Decimal credito = q.Campo(3).ComoDecimal();
                total += credito;
                e_.Escrever(TRegistroEfd(t.Credito).Texto("101").Texto("0").Valor(base).Valor(aliquota)
                                .Valor(kQuantidadeZero, 3).Valor(kQuantidadeZero, 3).Valor(credito).Valor(kZero).Valor(kZero)
                                .Valor(kZero).Valor(credito).Texto("0").Valor(credito).Valor(kZero));
                e_.Escrever(TRegistroEfd(t.DetalheCredito).Texto("01").Texto(q.Campo(0).ComoTexto()).Valor(base).Valor(kZero)
                                .Valor(base).Valor(base).Valor(kQuantidadeZero, 3).Valor(kQuantidadeZero, 3)
                                .Texto(QStringLiteral("Credito sobre aquisicao de bens para revenda")));
            }
        }
        return total;
    }

    // M400/M410 (M800/M810): revenue without the contribution, by code and nature.
    void NaoTributadas(const TTributo& t)
    {
        TConsulta q = Consulta(QStringLiteral(
            "SELECT X.CST, X.NAT, SUM(X.VL_OPR) FROM (SELECT TRIM(%1) CST, COALESCE(NULLIF(TRIM(%2), ''), '999') NAT, "
            "I.VL_OPR ").arg(t.Coluna("I.CST_PIS", "I.CST_COFINS"), t.Coluna("I.NAT_REC_PIS", "I.NAT_REC_COFINS"))
            + kItensDoSped + QStringLiteral(" AND C.IND_OPER = '1') X WHERE X.CST IN ('04', '06', '07', '08', '09') "
                                            "GROUP BY X.CST, X.NAT ORDER BY X.CST, X.NAT"));
        q.Abrir();
        struct TNatureza { QString Cst, Nat; Decimal Valor; };
        std::vector<TNatureza> linhas;
        for (; !q.Eof(); q.Proximo())
            linhas.push_back({q.Campo(0).ComoTexto(), q.Campo(1).ComoTexto(), q.Campo(2).ComoDecimal()});
        for (size_t i = 0; i < linhas.size();) {
            size_t fim = i;
            Decimal total = kZero;
            for (; fim < linhas.size() && linhas[fim].Cst == linhas[i].Cst; ++fim)
                total += linhas[fim].Valor;
            e_.Escrever(TRegistroEfd(t.NaoTributadas).Texto(linhas[i].Cst).Valor(total).Texto("01").Vazio());
            for (; i < fim; ++i)
                e_.Escrever(TRegistroEfd(t.DetalheNaoTributadas).Texto(linhas[i].Nat).Valor(linhas[i].Valor).Texto("01")
                                .Texto(QStringLiteral("Receita nao tributada - revenda")));
        }
    }

    // ---- Block 1 ----------------------------------------------------------

    void Bloco1()
    {
        // Outside the cumulative regime the writer closes the block without data.
        if (p_.SemMovimento || !cumulativo_)
            return;
        e_.AbrirBloco('1', true);
        for (int estabelecimento : estabelecimentos_) {
            const QString cnpj = CnpjDe(estabelecimento);
            TConsulta q = Consulta(QStringLiteral(
                "SELECT X.MODELO, X.SERIE, X.CP, X.CC, X.CFOP, SUM(X.VL_OPR), COUNT(DISTINCT X.DOC) FROM (SELECT "
                "TRIM(COALESCE(C.COD_MOD, '')) MODELO, TRIM(COALESCE(C.SER, '')) SERIE, TRIM(COALESCE(I.CST_PIS, '')) CP, "
                "TRIM(COALESCE(I.CST_COFINS, '')) CC, TRIM(COALESCE(I.CFOP, '')) CFOP, I.VL_OPR, C.CODIGO DOC ") + kItensDoSped
                + QStringLiteral(" AND C.FK_EMPRESA = :E AND C.IND_OPER = '1' AND ") + kContado
                + QStringLiteral(") X GROUP BY X.MODELO, X.SERIE, X.CP, X.CC, X.CFOP ORDER BY X.MODELO, X.CFOP, X.CP"),
                estabelecimento);
            q.Abrir();
            for (; !q.Eof(); q.Proximo()) {
                const QString pis = q.Campo(2).ComoTexto();
                e_.Escrever(TRegistroEfd("1900").Texto(cnpj).Texto(q.Campo(0).ComoTexto()).Texto(q.Campo(1).ComoTexto()).Vazio()
                                .Texto("00").Valor(q.Campo(5).ComoDecimal()).Inteiro(q.Campo(6).ComoInt64()).Texto(CstPis(pis))
                                .Texto(CstCofins(q.Campo(3).ComoTexto(), pis)).Inteiro(CfopNumero(q.Campo(4).ComoTexto()))
                                .Vazio(2));
            }
        }
        e_.FecharBloco();
    }

    TDados& d_;
    const TPedidoEfdContribuicoes& p_;
    TEscritorEfd& e_;
    TLinha empresa_, contador_;
    TLinhaSpedConfig config_;
    QString incidencia_;
    bool cumulativo_ = false, naoCumulativo_ = false;
    QList<int> estabelecimentos_;
};

void Executar(TDados& d, const QString& sql, int sped, const std::function<void(TConsulta&)>& parametros = {})
{
    TConsulta q(d.Conexao, sql, &d.Transacao);
    q.Param(QStringLiteral("S")).ComoInteiro(sped);
    if (parametros)
        parametros(q);
    q.Executar();
}
}

namespace GeracaoEfdContribuicoes {
void PrepararDados(TDados& dados, int sped, int empresa, const QDate& inicio)
{
    const TLinhaSpedConfig config = TSpedConfig::Ler(dados, empresa);
    const TSpedAliquotas a = TSpedConfig::ObterAliquotas(dados, empresa, inicio);
    const bool naoCumulativo = TSpedConfig::EhRegimeNaoCumulativo(config);
    const Decimal pis = naoCumulativo ? a.AliqPisNaoCumulativo : a.AliqPisCumulativo;
    const Decimal cofins = naoCumulativo ? a.AliqCofinsNaoCumulativo : a.AliqCofinsCumulativo;
    const Decimal cem(100, 0);
    dados.GravarAtomico(QStringLiteral("preparação do SPED Contribuições"), [&] {
        Executar(dados, QStringLiteral(
            "UPDATE SPED_C170 SET CST_COFINS = CST_PIS WHERE CST_COFINS IS NULL AND CST_PIS IS NOT NULL "
            "AND FK_C100 IN (SELECT CODIGO FROM SPED_C100 WHERE FK_SPED = :S)"), sped);
        // The factor is the rate over 100 held with four decimals; cast so the
        // engine does not take the parameter at the value column's two.
        Executar(dados, QStringLiteral(
            "UPDATE SPED_C170 SET ALIQ_PIS_PERC = :AP, VL_BC_PIS = VL_OPR, "
            "VL_PIS = CAST(VL_OPR * CAST(:FP AS NUMERIC(18, 4)) AS NUMERIC(18, 2)), ALIQ_COFINS_PERC = :AC, "
            "VL_BC_COFINS = VL_OPR, VL_COFINS = CAST(VL_OPR * CAST(:FC AS NUMERIC(18, 4)) AS NUMERIC(18, 2)) "
            "WHERE TRIM(CST_PIS) IN ('01', '02', '05') AND COALESCE(ALIQ_PIS_PERC, 0) = 0 "
            "AND FK_C100 IN (SELECT CODIGO FROM SPED_C100 WHERE FK_SPED = :S AND IND_OPER = '1')"), sped,
            [&](TConsulta& q) {
                q.Param(QStringLiteral("AP")).ComoDecimal(pis);
                q.Param(QStringLiteral("FP")).ComoDecimal(pis.Dividido(cem, 4));
                q.Param(QStringLiteral("AC")).ComoDecimal(cofins);
                q.Param(QStringLiteral("FC")).ComoDecimal(cofins.Dividido(cem, 4));
            });
    });
    try {
        dados.GravarAtomico(QStringLiteral("naturezas de receita do SPED Contribuições"), [&] {
            Executar(dados, QStringLiteral(
                "UPDATE SPED_C170 I SET "
                "NAT_REC_PIS = COALESCE((SELECT NULLIF(TRIM(P.NAT_REC_PIS), '') FROM PRODUTO P WHERE P.CODIGO = I.FK_PRODUTO), "
                "(SELECT FIRST 1 NULLIF(TRIM(N.NAT_REC_PIS), '') FROM SPED_NAT_REC_PADRAO N WHERE N.CST = TRIM(I.CST_PIS)), '999'), "
                "NAT_REC_COFINS = COALESCE((SELECT NULLIF(TRIM(P.NAT_REC_COFINS), '') FROM PRODUTO P WHERE P.CODIGO = I.FK_PRODUTO), "
                "(SELECT FIRST 1 NULLIF(TRIM(N.NAT_REC_COFINS), '') FROM SPED_NAT_REC_PADRAO N WHERE N.CST = TRIM(I.CST_COFINS)), '999') "
                "WHERE I.FK_C100 IN (SELECT CODIGO FROM SPED_C100 WHERE FK_SPED = :S)"), sped);
        });
    } catch (const EBancoDeDados&) {
        // The writers read a missing nature as "999".
    }
}

TResultadoEfdContribuicoes Gerar(TDados& dados, const TPedidoEfdContribuicoes& pedido)
{
    const TLinha empresa = UmaLinha(dados, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :C"), pedido.Empresa);
    const QString nome = RegrasSped::NomeArquivoSpedContribuicoes(empresa.T("CNPJ"), pedido.Inicio);
    const QString caminho = QDir(QDir(pedido.PastaDoPrograma).filePath(QStringLiteral("Sped"))).filePath(nome);
    // Written under a working name, checked, and only then given the month's name.
    const QString provisorio = caminho + QStringLiteral(".gerando");
    TResultadoEfdContribuicoes r;
    {
        TEscritorEfd escritor(TLayoutEfd::Contribuicoes, provisorio);
        TGeracao(dados, pedido, escritor).Gerar();
        r.Linhas = escritor.LinhasEscritas();
    }
    ArquivoEfd::Publicar(TLayoutEfd::Contribuicoes, provisorio, caminho);
    r.Caminho = caminho;
    return r;
}
}
