#pragma once
// Common ground of the program's own control kit: the palette and its colour
// arithmetic, fonts, anti-aliased shapes, the colour behind a control and the
// two callbacks through which the kit reports to the program's log. Rules are
// plain functions so tests call them without a screen.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

class QPainter;
class QWidget;

// A 24-bit colour 0xRRGGBB, or clNenhuma: "skip this fill or border".
using TCor = uint32_t;
constexpr TCor clNenhuma = 0x1FFFFFFF;
constexpr TCor clBranco = 0xFFFFFF;
constexpr TCor clPreto = 0x000000;

// Fixed neutrals of the kit, by role.
namespace Neutro {
constexpr TCor TextoEscuro = 0x212529;
constexpr TCor TextoApagado = 0x6C757D;
constexpr TCor Linha = 0xDEE5E6;
constexpr TCor Rodape = 0xF8F9F9;
constexpr TCor Pagina = 0xF4F6F9;
constexpr TCor CampoDesabilitado = 0xE9ECEF;
constexpr TCor LinhaRealcada = 0xCFE2FF;
constexpr TCor Face = 0xFFFFFF;
constexpr TCor HaloDeFoco = 0xB6D3FE;
constexpr TCor OpcaoRealcada = 0xFFF3CD;
constexpr TCor FaixaTitulo = 0x2C5AA0;
constexpr TCor TrilhaSegmentada = 0xE2E3E5;
constexpr TCor Azul = 0x0D6EFD;
}

enum TCorBS : int {
    cbNenhuma, cbPrimary, cbSecondary, cbSuccess, cbInfo, cbWarning, cbDanger, cbLight, cbDark,
    cbOrange, cbAmber, cbOlive, cbTeal, cbSky, cbIndigo, cbViolet, cbFuchsia, cbPink, cbNavy,
    cbSteel, cbSlate, cbGraphite, cbMidnight
};
constexpr int QuantidadeDeCoresBS = 23;

enum TEstiloBotao : int {
    ebSecundario, ebPrimario, ebPerigo, ebSucesso, ebAviso, ebInfo, ebNeutro, ebAmarelo, ebCiano,
    ebRoxo, ebTeal, ebLaranja
};
enum TTomBotao : int { tmCheio, tmContorno, tmSuave, tmClaro };
enum TLugarNoBloco : int { lbSozinho, lbPrimeiro, lbMeio, lbUltimo };
enum TLadoNoRodape : int { ldPelaFuncao, ldEsquerda, ldDireita };
enum TFuncaoBotao : int {
    fnNovo, fnGravar, fnEditar, fnProcessar, fnConsultar, fnAtualizar, fnImprimir, fnCancelar,
    fnExcluir, fnSair, fnNeutro
};

// One row of the palette's own documentation.
struct TInfoCorBS {
    const char* nome;
    TCor cor;
    const char* papel;
};
const TInfoCorBS& InfoDaCor(TCorBS c);

TCor CorDaPaleta(TCorBS c);
TCor CorDoEstilo(TEstiloBotao e);
TCor CorSuaveDoEstilo(TEstiloBotao e);

// Colour arithmetic, per channel, integer with truncation.
TCor AjustarTomDaCor(TCor cor, int percentual);   // > 0 darkens, < 0 lightens
TCor MisturarCores(TCor cor, TCor fundo, int peso);
double LuminanciaRelativa(TCor cor);
TCor CorDeTextoSobre(TCor fundo);
TCor CorDeContraste(TCor fundo);
// Hue of the HSV model in whole degrees (0 for greys).
int MatizDaCor(TCor cor);
int DistanciaDeMatiz(int a, int b);

// Weight of every disabled shade over its background.
constexpr int PesoDesabilitado = 65;

QColor QCor(TCor cor, int alfa = 255);
TCor DeQColor(const QColor& c);
QString CorEmTexto(TCor cor);   // "#RRGGBB"

// Fonts. Sizes are character heights in pixels unless a caller says points.
QString FamiliaDoTexto();
QString FamiliaMonoespacada();
QFont FonteDoTexto(int pixels, bool negrito = false, bool italico = false);
QFont FonteDoTextoEmPontos(double pontos, bool negrito = false);
// The bundled icon font: loaded once; its family name, or "" when it is not available.
QString CarregarIconesERP();
QFont FonteDeIcones(int pixels);
// Whether the bundled icon font is loaded (the letter fallbacks serve a build without it).
bool TemFonteDeIcones();
// The icon glyph when the icon font is there and draws it, else the letter fallback.
QString GlifoOuAlternativa(const QString& glifo, const QString& alternativa);
// True when the bundled icon font is loaded and draws every code point of
// `glifo` (a code point it lacks would be drawn as an empty box).
bool TemGlifo(const QString& glifo);
// The icon font when it draws `glifo`; otherwise the bold text font, for the
// letter that stands in for it.
QFont FonteDoGlifo(const QString& glifo, int pixels);

int EscreverCentralizado(QPainter& p, const QString& texto, const QRect& r);
int AlturaDoTexto(const QFont& fonte, const QString& texto, int largura);

// Anti-aliased shapes; clNenhuma skips the fill or the border.
void PintarRetanguloArredondado(QPainter& p, const QRect& r, int raio, double espessura, int alfa,
                                TCor borda, TCor preenchimento);
void PintarRetanguloComCantos(QPainter& p, const QRect& r, int raio, double espessura,
                              bool cantosEsquerdos, bool cantosDireitos, TCor borda, TCor preenchimento);
void PintarCirculo(QPainter& p, const QRect& r, TCor cor, int alfa);
void PintarHaloDeFoco(QPainter& p, int largura, int altura);

// Rounded window outline: raio < 0 means 10, 0 removes the region.
void ArredondarJanela(QWidget* form, int raio);
// The dark caption asks the Windows window manager for attributes this
// platform does not have: the title bars stay as the window manager draws them.
void InstalarBarraDeTituloEscura();
void RemoverBarraDeTituloEscura();

// A kit control is visible unless its form hides it, also when it is created
// on a form that is already on screen (Qt would leave it hidden).
void VisivelComoNoForm(QWidget* controle);

// The colour behind a kit control (the face of the panel it sits on).
TCor CorAtrasDoPai(const QWidget* controle, TCor padrao);

// The program's main form, over which veils, dialogs and waiting windows are
// centred when no other form is active.
void DefinirFormPrincipal(QWidget* form);
QWidget* FormPrincipal();
// The active form, else the main form (top-level).
QWidget* FormAtivoOuPrincipal();

// Reporting callbacks, empty until the program fills them.
using TAoRegistrarTema = std::function<void(int nivel, const QString& area, const QString& evento,
                                            const QString& texto)>;
using TAoFalharTema = std::function<void(const QString& contexto, const std::exception& e)>;
extern TAoRegistrarTema AoRegistrarTema;
extern TAoFalharTema AoFalharTema;
void RegistrarTema(int nivel, const QString& area, const QString& evento, const QString& texto);
void RegistrarFalhaTema(const QString& contexto, const std::exception& e);
// Routes both callbacks into the operation log (1 warning, 2 error, else
// information) and the exception trace, and gives traces the screen context.
void LigarTemaAoLog();
