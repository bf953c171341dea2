#pragma once
// The rules of the service invoice (NFS-e) that billing and the NFS-e
// configuration apply: where IBS/CBS is due for an operation indicator
// (cIndOp), the IBS/CBS values of a note in each year of the tax reform, the
// Simples Nacional regimes (CRT), when the ISS rate goes into the DPS, the
// classes of provider errors that allow an automatic re-send, and replies
// that are web pages instead of XML. Plain functions of their arguments: no
// database, no fiscal component, no screen.
//
// The IBS/CBS calculation works in integer hundredths (12.34 is 1234, a rate
// of 0.10 % is 10) with ties going to the even integer.
#include <QDate>
#include <QString>
#include <cstdint>

namespace RegrasNFSe {

struct TCalculoIBSCBS {
    double vBC = 0;
    double pIBSUF = 0;
    double pRedAliqUF = 0;
    double pAliqEfetUF = 0;
    double pIBSMun = 0;
    double pRedAliqMun = 0;
    double pAliqEfetMun = 0;
    double pCBS = 0;
    double pRedAliqCBS = 0;
    double pAliqEfetCBS = 0;
    double vIBSUF = 0;
    double vIBSMun = 0;
    double vIBS = 0;
    double vCBS = 0;
    double vTotNF = 0;
};

// Place-of-incidence classes of a cIndOp.
enum : uint8_t { IncidePrestador = 0, IncideTomador = 1, IncideLocalPrestacao = 2 };

// True with the class when the six-digit code (blanks around it allowed) is in
// the table; false with class 0 otherwise.
bool IncidenciaDoCIndOp(const QString& aCIndOp, uint8_t& oClasse);
// IBGE code of the city where IBS/CBS is due; the provider's when the chosen
// one is not positive.
int MunicipioIncidenciaIBSCBS(const QString& aCIndOp, int aMunPrestador, int aMunTomador, int aMunPrestacao);
QString NomeMunicipioIncidenciaIBSCBS(const QString& aCIndOp, int aMunPrestador, int aMunTomador, int aMunPrestacao,
                                      const QString& aNomePrestador, const QString& aNomeTomador,
                                      const QString& aNomePrestacao);
QString DescricaoIncidencia(uint8_t aClasse);
bool CSTComValoresIBSCBS(const QString& aCST);

int64_t ValorEmCentavos(double aValor);
int64_t DividirArredondandoPar(int64_t aDividendo, int64_t aDivisor);
void CalcularIBSCBS(int aAno, TCalculoIBSCBS& oCalc, double aValorServico, double aDeducao, double aValorISS,
                    double aDeducao1Ate2026, double aDeducao2Ate2026, double aValorLiquido, double aAliqIBSUF,
                    double aAliqIBSMun, double aAliqCBS, double aReducaoIBS, double aReducaoCBS);

bool CRTDoSimples(int aCRT);
int CRTSimplesMEEPP(int aCRT);
bool InformarAliquotaISSNaDPS(int aCRT, bool aISSRetido, bool aProvedorNacional);
// From 1 November 2026 the ME and EPP of the Simples issue through the national issuer.
bool SimplesExigeEmissorNacional(int aCRT, const QDate& aData);
// The stored CRT text as a number, 3 (normal regime) when empty or not a number.
int CRTDoTexto(const QString& aCRT);

bool ContemCodigoIsolado(const QString& aTexto, const QString& aCodigo);
// 1: the city refused the ISS rate sent; 2: the city requires it; 0: other.
int ClasseErroAliquotaISS(const QString& aCodigo, const QString& aDescricao);
// 1: the municipal registration was refused; 2: the national issuer requires it; 0: other.
int ClasseErroInscricaoMunicipal(const QString& aCodigo, const QString& aDescricao);

bool RespostaEhPaginaHtml(const QString& aResposta);
QString TituloDaPaginaHtml(const QString& aResposta);

}  // namespace RegrasNFSe
