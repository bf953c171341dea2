#include "fiscal/files/efd/GeracaoEfdIcms.h"

#include "core/data/Dados.h"
#include "fiscal/files/CabecalhoSped.h"
#include "fiscal/files/RegrasSped.h"
#include "fiscal/files/efd/ArquivoEfd.h"
#include "fiscal/files/SpedConfig.h"
#include "platform/base/TextoAnsi.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sped/EscritorEfd.h"

#include <QDir>
#include <QLocale>

namespace {
using RegrasSped::Digitos;

using ArquivoEfd::TLinha;
using ArquivoEfd::UmaLinha;

QString Moeda(const Decimal& v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2);
}

class TGeracao {
public:
    TGeracao(TDados& d, const TPedidoEfdIcms& p, TEscritorEfd& e) : d_(d), p_(p), e_(e)
    {
        empresa_ = UmaLinha(d, QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = :C"), p.Empresa);
        contador_ = UmaLinha(d, QStringLiteral("SELECT * FROM CONTADOR WHERE CODIGO = :C"), p.Contador);
        config_ = TSpedConfig::Ler(d, p.Empresa);
        simples_ = empresa_.I("CRT") == 1;
    }

    TE110Saldos Gerar()
    {
        Passo(QStringLiteral("Gerando Bloco 0 (cadastros)..."));
        Bloco0();
        Passo(QStringLiteral("Gerando Bloco C (documentos fiscais)..."));
        BlocoC();
        Passo(QStringLiteral("Gerando Bloco E (apuração ICMS/IPI)..."));
        const TE110Saldos e110 = BlocoE();
        Passo(QStringLiteral("Gerando Bloco H (inventário)..."));
        BlocoH();
        Passo(QStringLiteral("Gerando Bloco 1 (complementares)..."));
        Bloco1();
        e_.Concluir();
        return e110;
    }

private:
    void Log(const QString& t) const
    {
        if (p_.Registrar)
            p_.Registrar(t);
    }
    void Passo(const QString& t) const
    {
        if (p_.Passo)
            p_.Passo(t);
    }

    void Bloco0()
    {
        const QString perfil = config_.IndPerfil.trimmed().toUpper();
        QString versao = RegrasSped::CodVerEfdIcms(p_.Inicio);
        if (versao.isEmpty())
            versao = RegrasSped::CodVerEfdIcmsPadrao();
        e_.Abertura(TRegistroEfd("0000").Texto(versao).Texto(p_.Substituto ? "1" : "0").Data(p_.Inicio).Data(p_.Fim)
                        .Texto(empresa_.T("RAZAO")).Texto(Digitos(empresa_.T("CNPJ"))).Vazio().Texto(empresa_.T("UF"))
                        .Texto(Digitos(empresa_.T("IE"))).Inteiro(empresa_.I("ID_CIDADE")).Texto(empresa_.T("IM")).Vazio()
                        .Texto(perfil == "B" || perfil == "C" ? perfil : QStringLiteral("A"))
                        .Texto(config_.IndAtiv.trimmed() == "I" ? "0" : "1"));
        e_.AbrirBloco('0', true);
        e_.Escrever(TRegistroEfd("0005").Texto(empresa_.T("FANTASIA")).Texto(Digitos(empresa_.T("CEP")))
                        .Texto(empresa_.T("ENDERECO")).Texto(empresa_.T("NUMERO")).Texto(empresa_.T("COMPLEMENTO"))
                        .Texto(empresa_.T("BAIRRO")).Texto(Digitos(empresa_.T("FONE"))).Texto(Digitos(empresa_.T("FAX")))
                        .Texto(empresa_.T("EMAIL")));
        const QString cnpjEscritorio = Digitos(contador_.T("CNPJ"));
        e_.Escrever(TRegistroEfd("0100").Texto(contador_.T("NOME")).Texto(Digitos(contador_.T("CPF"))).Texto(contador_.T("CRC"))
                        .Texto(cnpjEscritorio.size() == 14 ? cnpjEscritorio : QString()).Texto(Digitos(contador_.T("CEP")))
                        .Texto(contador_.T("ENDERECO")).Texto(contador_.T("NUMERO")).Texto(contador_.T("COMPLEMENTO"))
                        .Texto(contador_.T("BAIRRO")).Texto(Digitos(contador_.T("FONE"))).Texto(Digitos(contador_.T("FAX")))
                        .Texto(contador_.T("EMAIL")).Inteiro(contador_.I("COD_MUN")));
        Cadastros();
        e_.FecharBloco();
    }

    void Cadastros()
    {
        TConsulta par(d_.Conexao, QStringLiteral(
            "SELECT COD_PART, NOME, CNPJ, CPF, IE, COD_MUN, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO "
            "FROM SPED_PARTICIPANTES WHERE FK_SPED = :S ORDER BY COD_PART"));
        par.Param("S").ComoInteiro(p_.Sped);
        par.SobDemanda = true;
        par.Abrir();
        for (; !par.Eof(); par.Proximo())
            e_.Escrever(TRegistroEfd("0150").Inteiro(par.Campo(0).ComoInt64()).Texto(TextoSemAcentos(par.Campo(1).ComoTexto()))
                            .Texto("1058").Texto(Digitos(par.Campo(2).ComoTexto())).Texto(Digitos(par.Campo(3).ComoTexto()))
                            .Texto(Digitos(par.Campo(4).ComoTexto())).Inteiro(par.Campo(5).ComoInt64()).Vazio()
                            .Texto(par.Campo(6).ComoTexto().trimmed()).Texto(par.Campo(7).ComoTexto())
                            .Texto(par.Campo(8).ComoTexto()).Texto(par.Campo(9).ComoTexto()));
        TConsulta un(d_.Conexao, QStringLiteral(
            "SELECT UNIDADE, DESCRICAO FROM SPED_UNIDADE WHERE FK_SPED = :S ORDER BY UNIDADE"));
        un.Param("S").ComoInteiro(p_.Sped);
        un.Abrir();
        for (; !un.Eof(); un.Proximo())
            e_.Escrever(TRegistroEfd("0190").Texto(un.Campo(0).ComoTexto().trimmed()).Texto(un.Campo(1).ComoTexto()));
        TConsulta pr(d_.Conexao, QStringLiteral(
            "SELECT P.FK_PRODUTO, P.DESCRICAO, P.COD_BARRA, U.UNIDADE, P.TIPO_ITEM, P.COD_NCM FROM SPED_PRODUTOS P "
            "LEFT JOIN SPED_UNIDADE U ON U.CODIGO = P.FK_UNIDADE WHERE P.FK_SPED = :S ORDER BY P.FK_PRODUTO"));
        pr.Param("S").ComoInteiro(p_.Sped);
        pr.SobDemanda = true;
        pr.Abrir();
        // The units each product was sold or bought in, walked beside the
        // products (both by product code) for their 0220 conversions.
        TConsulta conv(d_.Conexao, QStringLiteral(
            "SELECT DISTINCT I.FK_PRODUTO, TRIM(U.UNIDADE) FROM SPED_C170 I JOIN SPED_C100 C ON C.CODIGO = I.FK_C100 "
            "JOIN SPED_UNIDADE U ON U.CODIGO = I.FK_UNIDADE WHERE C.FK_SPED = :S AND TRIM(COALESCE(U.UNIDADE, '')) <> '' "
            "ORDER BY 1, 2"));
        conv.Param("S").ComoInteiro(p_.Sped);
        conv.Abrir();
        static const QStringList tipos{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"};
        for (; !pr.Eof(); pr.Proximo()) {
            QString barra = pr.Campo(2).ComoTexto().trimmed();
            if (barra.compare("SEM GTIN", Qt::CaseInsensitive) == 0 || barra.compare("SEMGTIN", Qt::CaseInsensitive) == 0)
                barra.clear();
            const QString tipo = pr.Campo(4).ComoTexto().trimmed();
            e_.Escrever(TRegistroEfd("0200").Inteiro(pr.Campo(0).ComoInt64()).Texto(TextoSemAcentos(pr.Campo(1).ComoTexto()))
                            .Texto(barra).Vazio().Texto(pr.Campo(3).ComoTexto().trimmed())
                            .Texto(tipos.contains(tipo) ? tipo : QStringLiteral("00")).Texto(pr.Campo(5).ComoTexto().trimmed())
                            .Vazio(5));
            Conversoes(conv, pr.Campo(0).ComoInt64(), pr.Campo(3).ComoTexto().trimmed());
        }
    }

    // 0220: one per unit of the product's items other than its inventory unit, factor 1.
    void Conversoes(TConsulta& conv, qint64 produto, const QString& unidadeInventario)
    {
        for (; !conv.Eof() && conv.Campo(0).ComoInt64() <= produto; conv.Proximo()) {
            const QString unidade = conv.Campo(1).ComoTexto();
            if (conv.Campo(0).ComoInt64() == produto && unidade != unidadeInventario)
                e_.Escrever(TRegistroEfd("0220").Texto(unidade).Valor(Decimal::DeInteiro(1), 6).Vazio());
        }
    }

    void BlocoC()
    {
        if (p_.SemMovimento) {
            e_.AbrirBloco('C', false);
            e_.FecharBloco();
            return;
        }
        e_.AbrirBloco('C', true);
        ArquivoEfd::CadaDocumento(d_, p_.Sped, [&](const TConsulta& q) { C100(q); });
        e_.FecharBloco();
    }

    void C100(const TConsulta& q)
    {
        const QString modelo = q.Campo(4).ComoTexto().trimmed();
        if (!RegrasSped::EhModeloC100(modelo))
            return;
        const int doc = q.Campo(0).ComoInteiro();
        const QString sit = q.Campo(5).ComoTexto().trimmed();
        const bool semValores = sit == "02" || sit == "04" || sit == "05";
        const bool consumidor = modelo == "65" || modelo == "02" || modelo == "2D";
        const QString operStaged = q.Campo(1).ComoTexto().trimmed();
        const QString oper = operStaged == "1" || consumidor ? "1" : "0";
        const QString emitente = q.Campo(2).ComoTexto().trimmed() == "1" ? "1" : "0";
        const QString chave = q.Campo(8).ComoTexto().trimmed();
        const QString serie = ArquivoEfd::SerieDoDocumento(q.Campo(6).ComoTexto().trimmed(), chave);
        TRegistroEfd r("C100");
        r.Texto(oper).Texto(emitente).Texto(consumidor || semValores ? QString() : QString::number(q.Campo(3).ComoInt64()))
            .Texto(modelo).Texto(sit).Texto(serie).Texto(QString::number(q.Campo(7).ComoInt64()).rightJustified(8, '0'))
            .Texto(chave).Data(q.Campo(9).ComoData()).Data(q.Campo(10).ComoData());
        auto v = [&](int i) { return q.Campo(i).ComoDecimal(); };
        if (semValores) {
            r.Vazio(18);
            e_.Escrever(r);
            return;
        }
        Decimal somaItens(0, 2);
        {
            TConsulta s(d_.Conexao, QStringLiteral("SELECT SUM(VL_ITEM) FROM SPED_C170 WHERE FK_C100 = :D"));
            s.Param("D").ComoInteiro(doc);
            s.Abrir();
            somaItens = s.Campo(0).ComoDecimal();
        }
        const Decimal merc = std::max(v(14) + v(12), somaItens);
        const QString frete = QString::number(q.Campo(15).ComoInt64());
        r.Valor(v(11)).Texto("2").Valor(v(12)).Valor(v(13)).Valor(merc)
            .Texto(QStringList{"0", "1", "2", "9"}.contains(frete) ? frete : QStringLiteral("9"))
            .Valor(v(17)).Valor(v(16)).Valor(v(18)).Valor(v(19)).Valor(v(20));
        if (modelo == "65")
            r.Vazio(7);
        else
            r.Valor(v(21)).Valor(v(22)).Valor(v(23)).Valor(v(24)).Valor(v(25)).Valor(v(26)).Valor(v(27));
        e_.Escrever(r);
        const bool saidaPropria = modelo == "55" && operStaged == "1" && emitente == "0";
        if (modelo != "65" && !saidaPropria)
            C170(doc);
        C190(doc, oper, sit);
    }

    void C170(int doc)
    {
        TConsulta i(d_.Conexao, QStringLiteral(
            "SELECT I.FK_PRODUTO, I.DESCRICAO, I.QTD, U.UNIDADE, I.VL_ITEM, I.VL_DESC, I.CST_ICMS, I.CFOP, I.VL_BC_ICMS, "
            "I.ALIQ_ICM, I.VL_ICMS, I.VL_BC_ICMS_ST, I.ALIQ_ST, I.VL_ICMS_ST, I.CST_IPI, I.VL_BC_IPI, I.ALIQ_IPI, I.VL_IPI, "
            "I.CST_PIS, I.VL_BC_PIS, I.ALIQ_PIS_PERC, I.VL_PIS, I.CST_COFINS, I.VL_BC_COFINS, I.ALIQ_COFINS_PERC, I.VL_COFINS "
            "FROM SPED_C170 I LEFT JOIN SPED_UNIDADE U ON U.CODIGO = I.FK_UNIDADE WHERE I.FK_C100 = :D "
            "ORDER BY I.FK_PRODUTO, I.CODIGO"));
        i.Param("D").ComoInteiro(doc);
        i.Abrir();
        static const QStringList ipis{"01", "02", "03", "04", "05", "49"};
        int n = 0;
        const Decimal zero(0, 2);
        for (; !i.Eof(); i.Proximo()) {
            auto v = [&](int c) { return i.Campo(c).ComoDecimal(); };
            const QString cstIpi = i.Campo(14).ComoTexto().trimmed();
            const bool pis = v(20) > zero, cofins = v(24) > zero;
            TRegistroEfd r("C170");
            r.Inteiro(++n).Inteiro(i.Campo(0).ComoInt64()).Texto(TextoSemAcentos(i.Campo(1).ComoTexto())).Valor(v(2), 4)
                .Texto(i.Campo(3).ComoTexto().trimmed()).Valor(v(4)).Valor(v(5)).Texto("1").Texto(i.Campo(6).ComoTexto().trimmed())
                .Texto(i.Campo(7).ComoTexto().trimmed()).Vazio().Valor(v(8)).Valor(v(9)).Valor(v(10)).Valor(v(11)).Valor(v(12))
                .Valor(v(13)).Vazio().Texto(ipis.contains(cstIpi) ? cstIpi : QStringLiteral("49")).Vazio().Valor(v(15))
                .Valor(v(16)).Valor(v(17)).Texto(i.Campo(18).ComoTexto().trimmed()).Valor(pis ? v(19) : zero).Valor(v(20))
                .Vazio(2).Valor(pis ? v(21) : zero).Texto(i.Campo(22).ComoTexto().trimmed()).Valor(cofins ? v(23) : zero)
                .Valor(v(24)).Vazio(2).Valor(cofins ? v(25) : zero).Vazio().Valor(zero);
            e_.Escrever(r);
        }
    }

    void C190(int doc, const QString& oper, const QString& sit)
    {
        TConsulta a(d_.Conexao, QStringLiteral(
            "SELECT CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI "
            "FROM SPED_C190 WHERE FK_C100 = :D ORDER BY CST_ICMS, CFOP, ALIQ_ICMS"));
        a.Param("D").ComoInteiro(doc);
        a.Abrir();
        if (a.Vazia()) {
            static const QStringList comFiller{"00", "01", "05", "06", "07", "08"};
            if (comFiller.contains(sit)) {
                TRegistroEfd r("C190");
                r.Texto("090").Texto(oper == "0" ? "1949" : "5949");
                for (int k = 0; k < 8; ++k)
                    r.Valor(Decimal(0, 2));
                e_.Escrever(r.Vazio());
            }
            return;
        }
        for (; !a.Eof(); a.Proximo()) {
            TRegistroEfd r("C190");
            r.Texto(a.Campo(0).ComoTexto().trimmed()).Texto(a.Campo(1).ComoTexto().trimmed());
            for (int k = 2; k <= 9; ++k)
                r.Valor(a.Campo(k).ComoDecimal());
            e_.Escrever(r.Vazio());
        }
    }

    TE110Saldos BlocoE()
    {
        e_.AbrirBloco('E', true);
        e_.Escrever(TRegistroEfd("E100").Data(p_.Inicio).Data(p_.Fim));
        TE110Totais t = TSpedApuracao::ObterTotaisICMS(d_, p_.Sped);
        t.SaldoCredorAnt = TCabecalhoSped::ObterSaldoCredorAnterior(d_, p_.Empresa, p_.Inicio);
        if (simples_) {
            if (t.Debitos > Decimal(0, 2) || t.Creditos > Decimal(0, 2))
                Log(QStringLiteral("AVISO: empresa Simples Nacional (CRT=1) com ICMS proprio destacado nos C190 (deb R$ ") + Moeda(t.Debitos)
                    + QStringLiteral(" / cred R$ ") + Moeda(t.Creditos)
                    + QStringLiteral("). No Simples o ICMS proprio e recolhido via DAS e NAO compoe o E110 - esses valores "
                                     "foram ZERADOS na apuracao. A ST (E200/E210) foi mantida. Revise com seu contador se "
                                     "algum lancamento desses deveria ser ICMS-ST."));
            t.Debitos = t.Creditos = t.SaldoCredorAnt = Decimal(0, 2);
        }
        const TE110Saldos s = TSpedApuracao::CalcularE110(t);
        TRegistroEfd r("E110");
        for (const Decimal& x : {s.VlTotDebitos, s.VlAjDebitos, s.VlTotAjDebitos, s.VlEstornosCred, s.VlTotCreditos,
                                 s.VlAjCreditos, s.VlTotAjCreditos, s.VlEstornosDeb, s.VlSldCredorAnt, s.VlSldApurado,
                                 s.VlTotDed, s.VlIcmsRecolher, s.VlSldCredorTransportar, s.DebEsp})
            r.Valor(x);
        e_.Escrever(r);
        Ajustes();
        if (s.VlIcmsRecolher > Decimal(0, 2))
            E116(s.VlIcmsRecolher);
        SubstituicaoTributaria();
        if (config_.IndAtiv.trimmed().toUpper() == "I")
            e_.Escrever(TRegistroEfd("E500").Texto("0").Data(p_.Inicio).Data(p_.Fim));
        e_.FecharBloco();
        return s;
    }

    // E200/E210: the month's ICMS-ST per state, retained on exits and
    // credited on entries, the balance to pay or to carry.
    void SubstituicaoTributaria()
    {
        const Decimal zero(0, 2);
        for (const TE210Totais& t : TSpedApuracao::ObterTotaisIcmsST_PorUF(d_, p_.Sped, empresa_.T("UF"))) {
            e_.Escrever(TRegistroEfd("E200").Texto(t.Uf).Data(p_.Inicio).Data(p_.Fim));
            const Decimal ret = t.VlRetencaoST, out = t.VlOutCredST;
            const bool movimento = t.VlBcIcmsSt > zero || ret > zero || out > zero;
            const Decimal devedor = ret - out > zero ? ret - out : zero;
            const Decimal credor = out - ret > zero ? out - ret : zero;
            e_.Escrever(TRegistroEfd("E210").Texto(movimento ? "1" : "0").Valor(zero).Valor(zero).Valor(zero).Valor(out).Valor(zero)
                            .Valor(ret).Valor(zero).Valor(zero).Valor(devedor).Valor(zero).Valor(devedor).Valor(credor).Valor(zero));
        }
    }

    void Ajustes()
    {
        TConsulta a(d_.Conexao, QStringLiteral(
            "SELECT REG, COD_AJ_APUR, DESCR_COMPL_AJ, VL_AJ, COD_PART, COD_MOD, SER, SUB, NUM_DOC, DT_DOC, COD_ITEM "
            "FROM SPED_AJUSTES WHERE FK_SPED = :S AND REG IN ('E111', 'E115') ORDER BY REG, CODIGO"));
        a.Param("S").ComoInteiro(p_.Sped);
        a.Abrir();
        for (; !a.Eof(); a.Proximo()) {
            if (a.Campo(0).ComoTexto().trimmed() == "E111") {
                e_.Escrever(TRegistroEfd("E111").Texto(a.Campo(1).ComoTexto().trimmed()).Texto(a.Campo(2).ComoTexto())
                                .Valor(a.Campo(3).ComoDecimal()));
                if (!a.Campo(5).ComoTexto().trimmed().isEmpty() || !a.Campo(8).ComoTexto().trimmed().isEmpty())
                    e_.Escrever(TRegistroEfd("E113").Texto(a.Campo(4).ComoTexto()).Texto(a.Campo(5).ComoTexto())
                                    .Texto(a.Campo(6).ComoTexto()).Texto(a.Campo(7).ComoTexto()).Texto(a.Campo(8).ComoTexto())
                                    .Data(a.Campo(9).ComoData()).Texto(a.Campo(10).ComoTexto()).Valor(a.Campo(3).ComoDecimal())
                                    .Vazio());
            } else {
                e_.Escrever(TRegistroEfd("E115").Texto(a.Campo(1).ComoTexto().trimmed()).Valor(a.Campo(3).ComoDecimal())
                                .Texto(a.Campo(2).ComoTexto()));
            }
        }
    }

    void E116(const Decimal& recolher)
    {
        const QString codRec = TSpedConfig::ObterCodRecICMS(config_, empresa_.T("UF"));
        if (codRec.isEmpty())
            Log(QStringLiteral("AVISO IMPORTANTE: SPED tem saldo devedor de ICMS R$ ") + Moeda(recolher)
                + QStringLiteral(" mas SPED_CONFIG.COD_REC_DEB_ICMS NAO esta cadastrado. O E116 sera gerado SEM COD_REC e o "
                                 "PVA REJEITA. Solucao: cadastre o codigo da Tabela 5.4 da SEFAZ do estado (ex.: GO=1023, "
                                 "BA=7026 etc.) via SQL: UPDATE SPED_CONFIG SET COD_REC_DEB_ICMS='xxxx' WHERE FK_EMPRESA=")
                + QString::number(p_.Empresa) + QStringLiteral(". Confirme o codigo correto com seu contador."));
        const QDate mesSeguinte = QDate(p_.Fim.year(), p_.Fim.month(), 1).addMonths(1);
        e_.Escrever(TRegistroEfd("E116").Texto("000").Valor(recolher).Data(mesSeguinte.addDays(mesSeguinte.daysInMonth() - 1))
                        .Texto(codRec).Vazio(3).Texto(QStringLiteral("Apuração mensal - saldo devedor de ICMS"))
                        .Texto(p_.Inicio.toString("MMyyyy")));
    }

    void BlocoH()
    {
        e_.AbrirBloco('H', true);
        const QDate referencia = p_.Inicio.month() == 2 ? QDate(p_.Inicio.year() - 1, 12, 31) : p_.Fim;
        TConsulta h(d_.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, VL_INV FROM SPED_H005 WHERE FK_SPED = :S ORDER BY CODIGO"));
        h.Param("S").ComoInteiro(p_.Sped);
        h.Abrir();
        if (!p_.Inventario || h.Vazia()) {
            e_.Escrever(TRegistroEfd("H005").Data(referencia).Valor(Decimal(0, 2)).Texto("01"));
            e_.FecharBloco();
            return;
        }
        const QString motivo = QStringLiteral("%1").arg(std::clamp(p_.MotivoInventario, 1, 5), 2, 10, QLatin1Char('0'));
        e_.Escrever(TRegistroEfd("H005").Data(p_.DataInventario).Valor(h.Campo(1).ComoDecimal()).Texto(motivo));
        TConsulta i(d_.Conexao, QStringLiteral(
            "SELECT FK_PRODUTO, FK_UNIDADE, QTD, VL_UNIT, VL_ITEM, COD_CTA, CST_ICMS, BC_ICMS, VL_ICMS FROM SPED_H010 "
            "WHERE FK_H005 = :H ORDER BY CODIGO"));
        i.Param("H").ComoInteiro(h.Campo(0).ComoInt64());
        i.SobDemanda = true;
        i.Abrir();
        for (; !i.Eof(); i.Proximo()) {
            e_.Escrever(TRegistroEfd("H010").Inteiro(i.Campo(0).ComoInt64()).Texto(i.Campo(1).ComoTexto().trimmed())
                            .Valor(i.Campo(2).ComoDecimal(), 3).Valor(i.Campo(3).ComoDecimal(), 6).Valor(i.Campo(4).ComoDecimal())
                            .Texto("0").Vazio(2).Texto(i.Campo(5).ComoTexto().trimmed()).Vazio());
            if (motivo != "01")
                e_.Escrever(TRegistroEfd("H020").Texto(i.Campo(6).ComoTexto().trimmed()).Valor(i.Campo(7).ComoDecimal())
                                .Valor(i.Campo(8).ComoDecimal()));
        }
        e_.FecharBloco();
    }

    void Bloco1()
    {
        e_.AbrirBloco('1', true);
        TLinha c = UmaLinha(d_, QStringLiteral("SELECT * FROM SPED_CONFIG WHERE FK_EMPRESA = :C"), p_.Empresa);
        TRegistroEfd r("1010");
        for (const char* ind : {"IND_EXP", "IND_CCRF", "IND_COMB", "IND_USINA", "IND_VA", "IND_EE", "IND_CART", "IND_FORM", "IND_AER"}) {
            QString valor = c.T(ind) == "S" ? QStringLiteral("S") : QStringLiteral("N");
            if (QLatin1String(ind) == QLatin1String("IND_CART") && valor == "S" && !Tem1601())
                valor = QStringLiteral("N");
            r.Texto(valor);
        }
        r.Texto("N").Texto("N").Texto("N").Texto("N");
        e_.Escrever(r);
        if (Tem1601()) {
            Passo(QStringLiteral("Gerando registro 1601 (cartões)..."));
            TConsulta q(d_.Conexao, QStringLiteral("SELECT COD_PART_IP, TOT_VS, TOT_ISS, TOT_OUTROS FROM SPED_1601 "
                                                   "WHERE FK_SPED = :S ORDER BY CODIGO"));
            q.Param("S").ComoInteiro(p_.Sped);
            q.Abrir();
            for (; !q.Eof(); q.Proximo())
                e_.Escrever(TRegistroEfd("1601").Inteiro(q.Campo(0).ComoTexto().trimmed().toLongLong()).Vazio()
                                .Valor(q.Campo(1).ComoDecimal()).Valor(q.Campo(2).ComoDecimal()).Valor(q.Campo(3).ComoDecimal()));
        }
        e_.FecharBloco();
    }

    bool Tem1601()
    {
        if (config_.IndCart.trimmed() != "S")
            return false;
        TConsulta q(d_.Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED_1601 WHERE FK_SPED = :S"));
        q.Param("S").ComoInteiro(p_.Sped);
        q.Abrir();
        return q.Campo(0).ComoInt64() > 0;
    }

    TDados& d_;
    const TPedidoEfdIcms& p_;
    TEscritorEfd& e_;
    TLinha empresa_, contador_;
    TLinhaSpedConfig config_;
    bool simples_ = false;
};
}

namespace GeracaoEfdIcms {
TResultadoEfdIcms Gerar(TDados& dados, const TPedidoEfdIcms& pedido)
{
    const TLinha empresa = UmaLinha(dados, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :C"), pedido.Empresa);
    const QString nome = RegrasSped::NomeArquivoSpedFiscal(empresa.T("CNPJ"), pedido.Inicio);
    const QString caminho = QDir(QDir(pedido.PastaDoPrograma).filePath(QStringLiteral("Sped"))).filePath(nome);
    // Written under a working name, checked, and only then given the month's name.
    const QString provisorio = caminho + QStringLiteral(".gerando");
    TResultadoEfdIcms r;
    {
        TEscritorEfd escritor(TLayoutEfd::IcmsIpi, provisorio);
        r.E110 = TGeracao(dados, pedido, escritor).Gerar();
    }
    if (pedido.Passo)
        pedido.Passo(QStringLiteral("Salvando arquivo TXT..."));
    ArquivoEfd::Publicar(TLayoutEfd::IcmsIpi, provisorio, caminho);
    r.Caminho = caminho;
    return r;
}
}
